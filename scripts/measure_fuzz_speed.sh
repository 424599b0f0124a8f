#!/usr/bin/env bash
# Executions per second of each fuzz target on one process, from the seeds
# only (a fresh corpus in a scratch directory each time), for a fixed time.
#
#   scripts/measure_fuzz_speed.sh [seconds] [build directory...]
#     seconds      per target and build (default 60)
#     directories  builds holding fuzz_<target> programs (default the fast
#                  and the sanitized build of scripts/fuzz_common.sh, built first)
#   FUZZ_SEEDS=DIR  take the seeds from DIR/<target> instead of fuzz/corpus
#
# Prints one line per build and target: executions, executions per second.
set -euo pipefail
source "$(dirname "$0")/fuzz_common.sh"
seconds=${1:-60}
shift || true
builds=("$@")
if [[ ${#builds[@]} -eq 0 ]]; then
  fuzz_build "$(nproc)"
  builds=("$FUZZ_FAST_DIR" "$FUZZ_SAN_DIR")
fi
seeds=${FUZZ_SEEDS:-$fuzz_top/fuzz/corpus}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for build in "${builds[@]}"; do
  for target in "${fuzz_all_targets[@]}"; do
    [[ -x "$build/fuzz_$target" ]] || continue
    corpus="$scratch/$target"
    rm -rf "$corpus"
    mkdir -p "$corpus"
    cp "$seeds/$target/"* "$corpus/" 2>/dev/null || true
    "$build/fuzz_$target" $(fuzz_options "$target") -max_total_time="$seconds" \
      -artifact_prefix="$scratch/" "$corpus" >"$scratch/log" 2>&1 || true
    runs=$(fuzz_sum_executions "$scratch/log")
    echo "$(basename "$build") $target: $runs executions in ${seconds}s, $((runs / seconds))/s"
  done
done
