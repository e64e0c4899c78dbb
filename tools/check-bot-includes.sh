#!/usr/bin/env bash
# Fails when a source of the bot includes the game's models: the bot may know only what the screen
# shows (the UI and scene query headers, the script machinery), never economy/ or meta/.
# Usage: tools/check-bot-includes.sh [FOLDER]   (default: app/bot)
set -euo pipefail
cd "$(dirname "$0")/.."
folder="${1:-app/bot}"
if [ ! -d "$folder" ]; then
  echo "check-bot-includes: no folder $folder" >&2
  exit 1
fi
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](\.\./)*(economy|meta)/'
if hits=$(grep -rnE --include='*.cpp' --include='*.h' --include='*.hpp' "$pattern" "$folder"); then
  echo "$hits" >&2
  echo "check-bot-includes: the files above include the game's models; the bot reads the screen only" >&2
  exit 1
fi
echo "check-bot-includes: $folder clean"
