#!/usr/bin/env bash
# Plays the golden run again and takes its event log in as tests/golden/golden-run.txt, printing
# the diff against the previous one for review (commit it when the change is meant).
# Usage: tools/golden-run.sh [BUILD_DIR]   (default: build/release, built beforehand)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
[ -x "$build/ff_tests_app" ] || { echo "golden-run: build $build first (cmake --build --preset release)" >&2; exit 1; }
FF_GOLDEN_UPDATE=1 SDL_AUDIODRIVER=dummy "$build/ff_tests_app" --gtest_filter='GoldenRunTest.*' --gtest_brief=1 2>&1 |
  grep -v '^\[\|^Running main\|^Note: Google Test filter' || true
git --no-pager diff --stat -- tests/golden/golden-run.txt
