#!/usr/bin/env bash
# The long run: the bot plays day after day on the virtual clock, one launch of the game a day (its
# sessions and the time away between them inside the launch), and every day's end is checked:
#   - no NaN, infinity or negative amount anywhere in the store (the "-1" of a construction timer
#     that never started is the one negative the store may hold);
#   - memory flat: the highest peak resident memory of any launch within 5 % of the first day's;
#   - each launch's boot time (process start to the first frame the game is ready) is measured
#     and reported, as is the bot's speed (wall seconds per game hour of play).
# Usage: tools/long-run.sh [--days N] [--sessions PATTERN] [--seed N] [--earning] [--build DIR]
#                          [--keep DIR]
#        tools/long-run.sh --check-store prefs.sqlite3
# --earning starts from a save whose first machine already earns (past the tutorial); without it the
# bot starts a fresh game. Exit status 1 when a check fails.
set -euo pipefail
cd "$(dirname "$0")/.."

# Prints every key of the store whose value is a number that is NaN, infinite or negative.
bad_amounts() {
  sqlite3 -separator $'\t' "$1" "SELECT key, value FROM prefs ORDER BY key" | awk -F'\t' '
    {
      v = tolower($2)
      if (v ~ /^[+-]?(nan|inf|infinity)$/) { print $1 " = " $2; next }
      if ($2 ~ /^-[0-9.]+([eE][-+]?[0-9]+)?$/ && !($1 ~ /UNLOCK_TIME/ && $2 == "-1")) print $1 " = " $2
    }'
}

if [ "${1:-}" = "--check-store" ]; then
  [ -r "${2:-}" ] || { echo "long-run: cannot read the store ${2:-}" >&2; exit 2; }
  bad=$(bad_amounts "$2")
  if [ -n "$bad" ]; then
    echo "long-run: bad amounts in $2:"$'\n'"$bad"
    exit 1
  fi
  echo "long-run: $2 holds no NaN, infinity or negative amount"
  exit 0
fi

days=30
sessions="15m x4/day"
seed=1
earning=0
build=build/release
keep=""
while [ $# -gt 0 ]; do
  case "$1" in
    --days) days="$2"; shift 2 ;;
    --sessions) sessions="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --earning) earning=1; shift ;;
    --build) build="$2"; shift 2 ;;
    --keep) keep="$2"; shift 2 ;;
    *) echo "long-run: unknown argument $1" >&2; exit 2 ;;
  esac
done
game="$build/forest-factory"
[ -x "$game" ] || { echo "long-run: build $game first" >&2; exit 2; }

# Seconds played a day: DURATION xCOUNT/day.
to_seconds() {
  awk -v d="$1" 'BEGIN { n = d + 0; u = substr(d, length(d)); print (u == "h" ? n * 3600 : u == "m" ? n * 60 : n) }'
}
if [[ ! "$sessions" =~ ^([0-9.]+[smh])\ x([0-9]+)/day$ ]]; then
  echo "long-run: --sessions needs the form DURATION xCOUNT/day, like \"15m x4/day\"" >&2
  exit 2
fi
per_day=$(awk -v s="$(to_seconds "${BASH_REMATCH[1]}")" -v n="${BASH_REMATCH[2]}" 'BEGIN { print s * n }')

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
save="$work/save"
mkdir -p "$save"
if [ $earning -eq 1 ]; then
  sqlite3 "$save/prefs.sqlite3" "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL);
    INSERT INTO prefs VALUES ('Factory_Platform_Lv_1', 0, 1), ('FLOOR_LEVEL_1_1', 0, 1), ('Gold', 2, '200'),
    ('Diamond', 2, '0'), ('TutorialID', 0, 2);"
fi

start=1800000000 # the bot's usual start, 2027-01-15 08:00 UTC
failed=0
wall_start=$(date +%s.%N)
for day in $(seq 1 "$days"); do
  clock=$((start + (day - 1) * 86400))
  if ! "$game" --headless --bot --bot-sessions "$sessions" --seconds "$per_day" --seed "$((seed + day - 1))" \
      --clock-start "$clock" --save-dir "$save" --log-level error --bot-figures "$work/figures-$day.json" \
      --bot-report "$work/report-$day.json" > "$work/table-$day.txt" 2> "$work/log-$day.txt"; then
    echo "long-run: day $day: the game failed:"; tail -5 "$work/log-$day.txt"
    failed=1
    break
  fi
  bad=$(bad_amounts "$save/prefs.sqlite3")
  if [ -n "$bad" ]; then
    echo "long-run: day $day: bad amounts in the store:"$'\n'"$bad"
    failed=1
  fi
done
wall_end=$(date +%s.%N)

field() { sed -n "s/.*\"$2\": \([0-9.]*\).*/\1/p" "$1" | head -1; }
boots=()
peaks=()
played=0
bot_wall=0
for f in "$work"/figures-*.json; do
  [ -r "$f" ] || continue
  boots+=("$(field "$f" bootMs)")
  peaks+=("$(field "$f" peakRssKiB)")
  played=$(awk -v a="$played" -v b="$(field "$f" playedSeconds)" 'BEGIN { print a + b }')
  bot_wall=$(awk -v a="$bot_wall" -v b="$(field "$f" wallSeconds)" 'BEGIN { print a + b }')
done
launches=${#boots[@]}
first_peak=$(field "$work/figures-1.json" peakRssKiB)
max_peak=$(printf '%s\n' "${peaks[@]}" | sort -n | tail -1)
boot_list=$(printf '%s\n' "${boots[@]}" | sort -n)
boot_max=$(tail -1 <<< "$boot_list")
boot_median=$(awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }' <<< "$boot_list")
boot_over=$(awk '$1 > 50 { n++ } END { print n + 0 }' <<< "$boot_list")

echo "long-run: $days days of \"$sessions\" (seed $seed), $launches launches"
# The milestones of the whole run, each the first time a launch reports it, with the time played
# before it over the whole run.
played_before=0
: > "$work/seen"
for day in $(seq 1 "$days"); do
  [ -r "$work/report-$day.json" ] || continue
  sed -n 's/.*"name": "\([^"]*\)", "gameSeconds": [0-9.]*, "playedSeconds": \([0-9.]*\).*/\1\t\2/p' \
    "$work/report-$day.json" | while IFS=$'\t' read -r name seconds; do
      grep -qxF "$name" "$work/seen" && continue
      echo "$name" >> "$work/seen"
      awk -v d="$day" -v n="$name" -v t="$(awk -v b="$played_before" -v s="$seconds" 'BEGIN { print b + s }')" \
        'BEGIN { printf "  day %d: %s after %dh %02dm of play\n", d, n, t / 3600, (t % 3600) / 60 }'
    done
  played_before=$(awk -v a="$played_before" -v b="$(field "$work/report-$day.json" playedSeconds)" 'BEGIN { print a + b }')
done
awk -v p="$played" -v w="$bot_wall" -v t="$(awk -v a="$wall_start" -v b="$wall_end" 'BEGIN { print b - a }')" 'BEGIN {
  printf "  played %.1f h in %.1f s of wall time (%.1f s with the launches); %.2f wall seconds per game hour\n",
         p / 3600, w, t, (p > 0 ? w / (p / 3600) : 0) }'
echo "  boot: median ${boot_median} ms, max ${boot_max} ms, ${boot_over} of ${launches} over 50 ms"
if awk -v m="$max_peak" -v f="$first_peak" 'BEGIN { exit !(m <= f * 1.05) }'; then
  echo "  memory flat: peak ${max_peak} KiB against the first day's ${first_peak} KiB"
else
  echo "  memory grew: peak ${max_peak} KiB against the first day's ${first_peak} KiB (over 5 %)"
  failed=1
fi
[ $failed -eq 0 ] && echo "  store: no NaN, infinity or negative amount after any day"
if [ -n "$keep" ]; then
  mkdir -p "$keep"
  cp -r "$work"/. "$keep"/
  echo "  kept the reports and the save in $keep"
fi
exit $failed
