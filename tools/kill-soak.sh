#!/usr/bin/env bash
# Kill soak: the game plays windowless at the wall clock's pace (--headless --real-time) a script
# that collects and buys, and is killed with SIGKILL at a random moment, again and again on one
# save folder. After each kill a copy of the store (with its write-ahead log) must pass
# `PRAGMA integrity_check`, no store may have been set aside as corrupt, and the store must hold
# the last second of play the game reported ("saved at play second N" in its debug log).
#
#   tools/kill-soak.sh [KILLS] [SEED]          (default 200 kills, seed 1)
#
# FF_GAME (default build/release/forest-factory) names the game, FF_GAME_ARGS adds flags to each
# run (`--assets DIR` for a copied executable), FF_SOAK_DIR the work folder
# (default a new temporary folder, removed at the end unless FF_SOAK_KEEP=1), FF_SOAK_VERBOSE=1
# prints each kill's figures. Kills land 0.05 to 4 s after the start, the boot included. Figures printed at the end:
#   corrupt   stores failing the integrity check, plus stores the game set aside;
#   behind    kills after which the store held less play than the last second the game reported
#             saved (must be 0);
#   gaps      runs whose reported saves were not one at every whole second of play, from the
#             first (must be 0): the game's own account that no second of play went unsaved;
#   loss      the largest play lost by a kill: the game second due at the kill on the run's
#             real-time schedule (the log's "game second 0 is due at unix ms T"), less the play the
#             store holds ("LaunchPlayMillis", counted from the log's "game second" play began at).
#             The boot before play is no play. A loaded machine that lets the game fall behind its
#             schedule only makes the figure larger, so it is an upper bound; "over 1 s" counts
#             the kills above a second, "not measured" the kills after play began whose log
#             names no schedule.
# The status is 1 when corrupt, behind, gaps or not measured is not 0.
set -euo pipefail
cd "$(dirname "$0")/.."
kills="${1:-200}"
RANDOM="${2:-1}"
game="${FF_GAME:-build/release/forest-factory}"
command -v sqlite3 >/dev/null || { echo "kill-soak: needs the sqlite3 shell (tools/setup.sh)" >&2; exit 1; }
[ -x "$game" ] || { echo "kill-soak: no game at $game (build it first)" >&2; exit 1; }

work="${FF_SOAK_DIR:-$(mktemp -d)}"
save="$work/save"
mkdir -p "$save" "$work/check"
[ "${FF_SOAK_KEEP:-0}" = 1 ] || [ -n "${FF_SOAK_DIR:-}" ] || trap 'rm -rf "$work"' EXIT

# The bot: wait for the HUD, then collect and buy a research level over and over.
script="$work/bot.txt"
{
  echo "waitfor MainWindow/Root/Bottom/BtnCollect 20"
  for _ in $(seq 1 40); do
    echo "tap MainWindow/Root/Bottom/BtnCollect"
    echo "tap MainWindow/Root/Bottom/BtnUpgrade"
    echo "waitfor UpgradeWindow/Root/BG/Common/panel/content/upgrade"
    echo "wait 0.5"
    echo "tap UpgradeWindow/Root/BG/Common/panel/content/upgrade/BG/Btns/btnUpgrade"
    echo "back"
    echo "wait 1"
  done
} >"$script"

# A factory that earns from the start, past the tutorial, with cash to buy with.
sqlite3 "$save/prefs.sqlite3" "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL,
  kind INTEGER NOT NULL, value NOT NULL);
  INSERT OR REPLACE INTO prefs VALUES ('Factory_Platform_Lv_1', 0, 1), ('FLOOR_LEVEL_1_1', 0, 1),
  ('Gold', 2, '100000000'), ('Diamond', 2, '5000'), ('TutorialID', 0, 2);"

# The kill's moment in microseconds on the system clock, the clock of the game's schedule line,
# read without a fork (bash 5; the decimal mark follows the locale, so only digits are kept).
[ -n "${EPOCHREALTIME:-}" ] || { echo "kill-soak: needs bash 5 (EPOCHREALTIME)" >&2; exit 1; }

# The shell's own notes on each killed job go nowhere; the soak's messages go to fd 3.
exec 3>&2
corrupt=0
behind=0
gaps=0
ended=0
over=0
unmeasured=0
worst_us=0
clock_base=1800000000
for i in $(seq 1 "$kills"); do
  # Each run's virtual clock starts later than the last one ended, so its saves are told apart.
  clock=$((clock_base + i * 1000))
  delay_ms=$((50 + RANDOM % 3951))
  log="$work/run.log"
  "$game" --headless --real-time --seed "$i" --clock-start "$clock" --save-dir "$save" \
    --log-level debug --script "$script" ${FF_GAME_ARGS:-} >"$log" 2>&1 &
  pid=$!
  sleep "$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))"
  if kill -KILL "$pid" 2>/dev/null; then
    killed=${EPOCHREALTIME//[!0-9]/}
  else
    killed=""
  fi
  { wait "$pid"; } 2>/dev/null || true
  if [ -z "$killed" ]; then
    ended=$((ended + 1))
    echo "kill-soak: run $i ended before its kill:" >&3
    tail -n 5 "$log" >&3
    continue
  fi

  # The check works on a copy, so it neither replays the log into the game's file nor holds a lock.
  rm -f "$work/check/"*
  for f in "$save"/prefs.sqlite3 "$save"/prefs.sqlite3-wal; do
    [ -e "$f" ] && cp "$f" "$work/check/"
  done
  if [ -e "$work/check/prefs.sqlite3" ]; then
    result=$(sqlite3 "$work/check/prefs.sqlite3" 'PRAGMA integrity_check' 2>&1 || true)
    if [ "$result" != "ok" ]; then
      corrupt=$((corrupt + 1))
      echo "kill-soak: run $i: integrity check: $result" >&3
      cp "$work/check/prefs.sqlite3" "$work/corrupt-$i.sqlite3"
    fi
    stored=$(sqlite3 "$work/check/prefs.sqlite3" "SELECT value FROM prefs WHERE key='OfflineDate'" 2>/dev/null || true)
  else
    stored=""
  fi
  set_aside=$(find "$save" -maxdepth 1 -name 'prefs.sqlite3.corrupt-*' ! -name '*-wal' ! -name '*-shm' | wc -l)
  if [ "$set_aside" -gt 0 ]; then
    corrupt=$((corrupt + set_aside))
    echo "kill-soak: run $i: the game set aside $set_aside store(s)" >&3
    mkdir -p "$work/set-aside-$i" && mv "$save"/prefs.sqlite3.corrupt-* "$work/set-aside-$i/"
  fi

  # Milliseconds of this run's play the store holds: none while the store's moment last seen is
  # still the run before's (the key's "0" goes out in this run's first commit).
  held=""
  if [[ "$stored" =~ ^[0-9]+$ ]] && [ "$stored" -ge "$clock" ]; then
    held=$(sqlite3 "$work/check/prefs.sqlite3" "SELECT value FROM prefs WHERE key='LaunchPlayMillis'" 2>/dev/null || true)
    [[ "$held" =~ ^[0-9]+$ ]] || held=0
  fi
  seconds=$(grep -o 'saved at play second [0-9]*' "$log" | grep -o '[0-9]*$' || true)
  reported=$(tail -n 1 <<<"$seconds")
  reported=${reported:-0}
  if [ "${held:-0}" -lt $((reported * 1000)) ]; then
    behind=$((behind + 1))
    echo "kill-soak: run $i: the game reported second $reported saved, the store holds ${held:-no} ms of it" >&3
  fi
  expected=$(seq 1 "$reported")
  if [ "$seconds" != "$expected" ]; then
    gaps=$((gaps + 1))
    echo "kill-soak: run $i: saves at play seconds $(tr '\n' ' ' <<<"$seconds")" >&3
  fi

  # Play lost: nothing when the kill came before play began.
  due=$(grep -o 'game second 0 is due at unix ms [0-9]*' "$log" | grep -o '[0-9]*$' || true)
  began=$(grep -o 'play updates begin at frame [0-9]*, game second [0-9.]*' "$log" | grep -o '[0-9.]*$' || true)
  if [ -n "$began" ] && [ -z "$due" ]; then
    unmeasured=$((unmeasured + 1))
    echo "kill-soak: run $i: play began but the log names no real-time schedule" >&3
  elif [ -n "$due" ] && [[ "$began" =~ ^([0-9]+)\.([0-9]{3})$ ]]; then
    began_us=$(((10#${BASH_REMATCH[1]} * 1000 + 10#${BASH_REMATCH[2]}) * 1000))
    loss_us=$((killed - due * 1000 - began_us - ${held:-0} * 1000))
    [ "$loss_us" -gt "$worst_us" ] && worst_us=$loss_us
    [ "$loss_us" -gt 1000000 ] && over=$((over + 1))
    [ "${FF_SOAK_VERBOSE:-0}" = 1 ] &&
      echo "kill-soak: run $i: killed at game second $(((killed - due * 1000) / 1000)) ms, play began at $((began_us / 1000)) ms, store holds ${held:-no} ms of play, lost $((loss_us / 1000)) ms" >&3
  fi
done 2>/dev/null

worst_ms=$((worst_us / 1000))
printf 'kill-soak: %d kills (%d runs ended first), %d corrupt stores, %d behind the reported second, %d with gaps in the saves, largest loss %d.%03d s of play (%d over 1 s, %d not measured)\n' \
  "$((kills - ended))" "$ended" "$corrupt" "$behind" "$gaps" $((worst_ms / 1000)) $((worst_ms % 1000)) "$over" "$unmeasured"
[ "$corrupt" -eq 0 ] && [ "$behind" -eq 0 ] && [ "$gaps" -eq 0 ] && [ "$unmeasured" -eq 0 ]
