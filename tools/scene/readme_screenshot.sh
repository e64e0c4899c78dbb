#!/bin/sh
# Writes docs/screenshot.png, the README's picture of the game: a fresh save, ten seconds of play,
# drawn offscreen by Mesa. Run from the repository root after building the release preset.
set -e
exe=${1:-build/release/forest-factory}
save=$(mktemp -d)
trap 'rm -rf "$save"' EXIT
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$exe" --frames 600 --seed 7 --log-level error \
    --save-dir "$save" --screenshot docs/screenshot.png
echo "docs/screenshot.png written"
