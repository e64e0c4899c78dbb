#!/usr/bin/env bash
# Fails when a source of the bot includes more than the screen: the bot may know only what a player
# sees, through the engine (the UI and scene query, input, nodes, time), the script machinery, its
# own files and the unit table the screen writes amounts with; never the game's models (economy/,
# meta/, save/, services/), windows (ui/), scene classes (scene/), core/, game/ or other tables.
# Usage: tools/check-bot-includes.sh [FOLDER]   (default: app/bot)
set -euo pipefail
cd "$(dirname "$0")/.."
folder="${1:-app/bot}"
if [ ! -d "$folder" ]; then
  echo "check-bot-includes: no folder $folder" >&2
  exit 1
fi
allowed='^(app/bot/|app/script/|engine/|config/RefUnits\.h$)'
game='^(\.\./)*(app|config|core|economy|engine|game|meta|save|scene|services|ui)/'
hits=""
while IFS= read -r match; do
  # FILE:LINE:#include "path" (or <path>)
  header=$(sed -E 's/^[^:]*:[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]*)[>"].*/\1/' <<< "$match")
  quoted=0
  grep -qE '#[[:space:]]*include[[:space:]]*"' <<< "$match" && quoted=1
  # A quoted include is the project's own; an angled one only counts when it names a game folder.
  if { [ $quoted -eq 1 ] || grep -qE "$game" <<< "$header"; } && ! grep -qE "$allowed" <<< "$header"; then
    hits+="$match"$'\n'
  fi
done < <(grep -rnE --include='*.cpp' --include='*.h' --include='*.hpp' '^[[:space:]]*#[[:space:]]*include' "$folder" || true)
if [ -n "$hits" ]; then
  printf '%s' "$hits" >&2
  echo "check-bot-includes: the files above include more than the screen; the bot reads the screen only" >&2
  exit 1
fi
echo "check-bot-includes: $folder clean"
