#!/usr/bin/env bash
# Builds everything and runs every test: the unit and end-to-end tests, the
# unit tests once more built with AddressSanitizer and
# UndefinedBehaviorSanitizer, and the fuzz targets for a short time.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$top/scripts/ensure_packages.sh"

cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build" -j "$jobs"
ctest --test-dir "$top/build" --output-on-failure -j "$jobs"

cmake -S "$top" -B "$top/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DFISCORA_SANITIZE=ON >/dev/null
cmake --build "$top/build-sanitize" -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$top/build-sanitize" --output-on-failure -j "$jobs" -L unit

# The readers of outside files under a fuzzer, for a short, bounded time.
"$top/scripts/run_fuzzers.sh" 15
