#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) in their own build directory and runs each for
# a bounded time, starting from the seeds in fuzz/corpus (the delivered form
# templates among them) and the delivered section definition files.
#
#   scripts/run_fuzzers.sh [seconds per target]      (default 20)
#   FUZZ_BUILD_DIR=...  build directory               (default build-fuzz)
#
# Prints the executions of each target; exits non-zero when one found a
# crash, a sanitizer report or a broken check (its input is kept under
# <build>/artifacts).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
build=${FUZZ_BUILD_DIR:-$top/build-fuzz}

if ! command -v clang++ >/dev/null; then
  echo "run_fuzzers: clang++ is needed (apt-get install clang)" >&2
  exit 2
fi

cmake -S "$top/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null

rm -rf "$build/artifacts"
mkdir -p "$build/artifacts"
seed() {  # seed <target>: the working corpus, filled from the repository's seeds
  local dir="$build/corpus/$1"
  mkdir -p "$dir"
  cp -n "$top/fuzz/corpus/$1/"* "$dir/" 2>/dev/null || true
  echo "$dir"
}

loader_corpus=$(seed definition_loader)
# A delivered file, led by the byte that picks its section.
section=0
for name in pform iform cform dform tform; do
  if [[ -f "$top/data/$name.tmp" && ! -f "$loader_corpus/$name" ]]; then
    { printf "\\x$(printf %02x $section)"; cat "$top/data/$name.tmp"; } >"$loader_corpus/$name"
  fi
  section=$((section + 1))
done
reader_corpus=$(seed return_data)
template_corpus=$(seed template)
package_corpus=$(seed form_package)

status=0
run() {  # run <target> <corpus> [longest input]
  local target=$1 corpus=$2 max_len=${3:-20000} log="$build/$1.log"
  local rc=0
  "$build/fuzz_$target" "$corpus" -dict="$top/fuzz/$target.dict" -max_total_time="$seconds" -max_len="$max_len" \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" >"$log" 2>&1 || rc=$?
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  local found
  found=$(ls "$build/artifacts" | grep -c "^$target-" || true)
  echo "$target: ${runs:-?} executions in ${seconds}s, exit $rc, $found finding(s); corpus $(ls "$corpus" | wc -l) inputs"
  if [[ $rc -ne 0 ]]; then
    status=1
    grep -m5 -E "ERROR|SUMMARY|runtime error|deadly signal" "$log" || true
  fi
}

run definition_loader "$loader_corpus"
run return_data "$reader_corpus"
# A template file as long as the reader takes (310 slots of 80 bytes) and the header bytes.
run template "$template_corpus" 25100
run form_package "$package_corpus" 8192
exit $status
