#!/usr/bin/env bash
# Short, bounded fuzzing for CI: every fuzz target runs for a fixed time in
# the fast build (coverage only), starting from the seeds in fuzz/corpus,
# and then everything its corpus holds is replayed once under
# AddressSanitizer and UndefinedBehaviorSanitizer.
#
#   scripts/run_fuzzers.sh [seconds per target]      (default 20)
#
# Prints per target the executions, executions per second, coverage and
# findings; exits non-zero when a target found a crash, a broken check or a
# sanitizer report (its input is kept under build-fuzz-fast/artifacts).
# For long runs on several processors: scripts/fuzz_campaign.sh.
set -euo pipefail
source "$(dirname "$0")/fuzz_common.sh"
seconds=${1:-20}

fuzz_build "${FISCORA_TEST_JOBS:-$(nproc)}"
rm -rf "$FUZZ_FAST_DIR/artifacts" "$FUZZ_FAST_DIR/logs"
mkdir -p "$FUZZ_FAST_DIR/artifacts" "$FUZZ_FAST_DIR/logs"

status=0
for target in "${fuzz_all_targets[@]}"; do
  corpus=$(fuzz_corpus "$target")
  log="$FUZZ_FAST_DIR/logs/$target.log"
  rc=0
  "$FUZZ_FAST_DIR/fuzz_$target" $(fuzz_options "$target") -max_total_time="$seconds" \
    -artifact_prefix="$FUZZ_FAST_DIR/artifacts/$target-" "$corpus" >"$log" 2>&1 || rc=$?
  replay_rc=0
  fuzz_replay "$target" "$corpus" "$FUZZ_FAST_DIR/logs/$target.replay.log" || replay_rc=$?
  runs=$(fuzz_sum_executions "$log")
  echo "$target: $runs executions in ${seconds}s ($((runs / seconds))/s), $(fuzz_coverage "$target" "$corpus")," \
    "$(fuzz_findings "$target") finding(s); sanitized replay exit $replay_rc"
  if [[ $rc -ne 0 || $replay_rc -ne 0 ]]; then
    status=1
    grep -h -m5 -E "ERROR|SUMMARY|runtime error|deadly signal" "$log" "$FUZZ_FAST_DIR/logs/$target.replay.log" || true
  fi
done
exit $status
