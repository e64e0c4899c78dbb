#!/usr/bin/env bash
# Sets up, builds everything and runs the whole test suite through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"
export SDL_AUDIODRIVER=dummy
ctest --preset release -j "$(nproc)"
# Each fuzz target for a bounded time (FF_FUZZ_SECONDS, 0 to skip).
if [ "${FF_FUZZ_SECONDS:-30}" != "0" ]; then
  tools/fuzz.sh "${FF_FUZZ_SECONDS:-30}"
fi
