#!/usr/bin/env bash
# Sets up, builds everything and runs the whole test suite through CTest; then the suite again
# under the address and undefined-behaviour sanitizers, and each fuzz target for a bounded time.
#   FF_ASAN=0 skips the sanitizer run; FF_FUZZ_SECONDS=0 skips the fuzzing (default 30 s a target).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
export SDL_AUDIODRIVER=dummy
step() { echo "test.sh: $1 ($(date -u +%T))"; }
step "release build and suite"
cmake --preset release
cmake --build --preset release -j "$(nproc)"
ctest --preset release -j "$(nproc)"
if [ "${FF_ASAN:-1}" != "0" ]; then
  step "sanitizer build and suite"
  cmake --preset asan
  cmake --build --preset asan -j "$(nproc)"
  ctest --preset asan -j "$(nproc)"
fi
if [ "${FF_FUZZ_SECONDS:-30}" != "0" ]; then
  step "fuzzing"
  tools/fuzz.sh "${FF_FUZZ_SECONDS:-30}"
fi
step "done"
