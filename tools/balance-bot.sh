#!/usr/bin/env bash
# The balance as the bot meets it: four 15-minute sessions a day, no ads, from a fresh game (or, with
# --earning, from a save whose first machine earns), for the hours of play asked; prints the
# milestone table and writes the report, the cash-per-second CSV and their plot.
# Usage: tools/balance-bot.sh [--hours H] [--seed N] [--sessions PATTERN] [--earning] [--out DIR]
#                             [--build DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
hours=10
seed=1
sessions="15m x4/day"
earning=0
out=build/balance
build=build/release
while [ $# -gt 0 ]; do
  case "$1" in
    --hours) hours="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --sessions) sessions="$2"; shift 2 ;;
    --earning) earning=1; shift ;;
    --out) out="$2"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    *) echo "balance-bot: unknown argument $1" >&2; exit 2 ;;
  esac
done
game="$build/forest-factory"
[ -x "$game" ] || { echo "balance-bot: build $game first" >&2; exit 2; }
mkdir -p "$out"
save=$(mktemp -d)
trap 'rm -rf "$save"' EXIT
if [ $earning -eq 1 ]; then
  sqlite3 "$save/prefs.sqlite3" "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL);
    INSERT INTO prefs VALUES ('Factory_Platform_Lv_1', 0, 1), ('FLOOR_LEVEL_1_1', 0, 1), ('Gold', 2, '200'),
    ('Diamond', 2, '0'), ('TutorialID', 0, 2);"
fi
seconds=$(awk -v h="$hours" 'BEGIN { print h * 3600 }')
"$game" --headless --bot --bot-sessions "$sessions" --bot-ads 0 --seconds "$seconds" --seed "$seed" \
  --save-dir "$save" --log-level error --bot-report "$out/report.json" --bot-csv "$out/rates.csv"
if tools/balance-plot.sh "$out/rates.csv" "$out/report.json" "$out/balance.png" >/dev/null; then
  echo "balance-bot: wrote $out/report.json, $out/rates.csv and $out/balance.png"
else
  echo "balance-bot: wrote $out/report.json and $out/rates.csv (nothing earned to plot)"
fi
