#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, address and undefined-behaviour sanitizers) and runs each
# for a bounded time on its kept inputs (tests/fuzz/<target>/) plus what it finds. A crash fails
# the run; its input is kept under build/fuzz/crashes/<target>/. Copy it into tests/fuzz/<target>/
# and the suite's FuzzReplay.<target> fails on it until the fault is mended.
#
#   tools/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]     (default 30 s, every target)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(sed -n 's/^ff_fuzz_target(\([a-z_]*\) .*/\1/p' tests/fuzz/CMakeLists.txt)
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${FF_JOBS:-$(nproc)}"

work=build/fuzz/work
crashes=build/fuzz/crashes
status=0
for t in "${targets[@]}"; do
  mkdir -p "$work/$t" "$crashes/$t"
  log="build/fuzz/$t.log"
  # New inputs go to the work folder; the kept inputs are read, never written.
  if ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="$crashes/$t/" \
    "$work/$t" "tests/fuzz/$t" >"$log" 2>&1; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
    echo "fuzz: $t: no crash in ${seconds} s, $runs inputs run"
  else
    status=1
    echo "fuzz: $t: FAILED; the input is kept in $crashes/$t/ (log: $log)" >&2
    tail -n 40 "$log" >&2
  fi
done
exit $status
