#!/bin/sh
# Writes docs/screenshot.png, the README's picture of the game: a first factory with three
# machines built and the first lesson done, a minute and a half of play, drawn offscreen by Mesa.
# Run from the repository root after building the release preset (needs the sqlite3 tool).
set -e
exe=${1:-build/release/forest-factory}
save=$(mktemp -d)
trap 'rm -rf "$save"' EXIT
sqlite3 "$save/prefs.sqlite3" <<'SQL'
CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL);
INSERT INTO prefs VALUES ('TutorialID', 0, 2), ('CurLanguage', 0, 10), ('Factory_Platform_Lv_1', 0, 1),
  ('FLOOR_LEVEL_1_1', 0, 5), ('FLOOR_LEVEL_2_1', 0, 3), ('FLOOR_LEVEL_3_1', 0, 2),
  ('Gold', 2, '5000'), ('Diamond', 2, '20');
SQL
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$exe" --seconds 90 --seed 7 --log-level error \
    --save-dir "$save" --screenshot docs/screenshot.png
echo "docs/screenshot.png written"
