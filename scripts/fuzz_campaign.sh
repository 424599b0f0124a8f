#!/usr/bin/env bash
# A long fuzzing campaign: each target in turn on N worker processes of the
# fast build (coverage only), sharing one working corpus, until the workers
# together have run the given number of inputs (or for the given time);
# then the whole corpus is replayed under AddressSanitizer and
# UndefinedBehaviorSanitizer.
#
#   scripts/fuzz_campaign.sh [-w workers] [-n executions | -t seconds] [-s] [target...]
#     -w  worker processes per target                (default 4)
#     -n  executions per target, all workers together (default 10000000)
#     -t  seconds per target instead of a count
#     -s  afterwards, keep the corpus minimised (the fewest inputs that reach
#         every edge it reaches) as the seeds in fuzz/corpus/<target>
#     targets: by name (default all: the *_fuzz.cpp files in fuzz/)
#
# Prints per target: executions, wall time, executions per second (all
# workers, and per worker), coverage of the final corpus (coverage counters
# of the code under test and libFuzzer's features), findings, and the exit
# status of the sanitized replay. Exits non-zero when anything was found.
# Working corpora, logs and findings: build-fuzz-fast/{corpus,campaign,artifacts}.
set -euo pipefail
source "$(dirname "$0")/fuzz_common.sh"

workers=4
executions=10000000
seconds=""
keep_seeds=0
while getopts "w:n:t:s" option; do
  case $option in
    w) workers=$OPTARG ;;
    n) executions=$OPTARG ;;
    t) seconds=$OPTARG ;;
    s) keep_seeds=1 ;;
    *) sed -n '2,19p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=("${fuzz_all_targets[@]}")
for target in "${targets[@]}"; do
  [[ -f "$fuzz_top/fuzz/${target}_fuzz.cpp" ]] || { echo "fuzz_campaign: no target $target" >&2; exit 2; }
done

fuzz_build "$workers"
mkdir -p "$FUZZ_FAST_DIR/artifacts"
status=0
for target in "${targets[@]}"; do
  corpus=$(fuzz_corpus "$target")
  logs="$FUZZ_FAST_DIR/campaign/$target"
  rm -rf "$logs"
  mkdir -p "$logs"
  rm -f "$FUZZ_FAST_DIR/artifacts/$target-"*
  if [[ -n $seconds ]]; then
    limit=(-max_total_time="$seconds")
  else
    limit=(-runs=$(((executions + workers - 1) / workers)))
  fi
  start=$(date +%s.%N)
  pids=()
  for ((w = 0; w < workers; w++)); do
    "$FUZZ_FAST_DIR/fuzz_$target" $(fuzz_options "$target") "${limit[@]}" -seed=$((w + 1)) \
      -artifact_prefix="$FUZZ_FAST_DIR/artifacts/$target-" "$corpus" >"$logs/worker-$w.log" 2>&1 &
    pids+=($!)
  done
  failed=0
  for pid in "${pids[@]}"; do wait "$pid" || failed=$((failed + 1)); done
  end=$(date +%s.%N)
  runs=$(fuzz_sum_executions "$logs"/worker-*.log)
  wall=$(awk -v a="$start" -v b="$end" 'BEGIN {printf "%.1f", b - a}')
  per_second=$(awk -v r="$runs" -v s="$wall" 'BEGIN {printf "%d", (s > 0 ? r / s : 0)}')
  per_worker=$(awk -v r="$runs" -v s="$wall" -v w="$workers" 'BEGIN {printf "%d", (s > 0 ? r / s / w : 0)}')
  replay_rc=0
  fuzz_replay "$target" "$corpus" "$logs/replay.log" || replay_rc=$?
  found=$(fuzz_findings "$target")
  echo "$target: $runs executions in ${wall}s on $workers workers, $per_second/s ($per_worker/s per worker)," \
    "$(fuzz_coverage "$target" "$corpus"), $found finding(s), $failed worker(s) failed, sanitized replay exit $replay_rc"
  if [[ $found -ne 0 || $failed -ne 0 || $replay_rc -ne 0 ]]; then
    status=1
    grep -h -m5 -E "ERROR|SUMMARY|runtime error|deadly signal" "$logs"/*.log || true
  fi
  if [[ $keep_seeds -eq 1 ]]; then
    # The seeds written by hand (named ones) stay; those found earlier
    # (named by their hash) are replaced by the fewest inputs that reach
    # every edge the corpus reaches.
    seeds="$fuzz_top/fuzz/corpus/$target"
    mkdir -p "$seeds"
    find "$seeds" -maxdepth 1 -type f -regextype posix-extended -regex '.*/[0-9a-f]{40}' -delete
    "$FUZZ_FAST_DIR/fuzz_$target" $(fuzz_options "$target") -use_counters=0 -set_cover_merge=1 "$seeds" "$corpus" \
      >"$logs/merge.log" 2>&1
    echo "$target: seeds kept in fuzz/corpus/$target: $(ls "$seeds" | wc -l) inputs, $(cat "$seeds"/* | wc -c) bytes"
  fi
done
exit $status
