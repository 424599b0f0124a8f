#!/usr/bin/env bash
# What a test run left behind:
#
#   scripts/check_left_behind.sh MARK SPARED_PID [DIR...]
#
# the processes still running with FISCORA_SUITE_RUN=MARK in their
# environment (tmux servers, programs, their children), other than
# SPARED_PID (the run's own script), and whatever is in each DIR. Lists
# them on standard error, ends those processes and exits 1 when anything is
# left; prints one line and exits 0 when nothing is.
set -euo pipefail
mark=$1
spared=$2
shift 2

# The marked processes; this script's own ones do not carry the mark.
marked() {
  local entry pid variable
  for entry in /proc/[0-9]*; do
    pid=${entry#/proc/}
    if [ "$pid" == "$spared" ]; then continue; fi
    {
      while IFS= read -r -d '' variable; do
        if [ "$variable" == "FISCORA_SUITE_RUN=$mark" ]; then
          echo "$pid"
          break
        fi
      done <"$entry/environ"
    } 2>/dev/null || true
  done
}
if [ -n "$(printenv FISCORA_SUITE_RUN || true)" ]; then
  exec env -u FISCORA_SUITE_RUN "$0" "$mark" "$spared" "$@"
fi

left=0
# A server told to end may take a moment to go.
pids=$(marked)
for _ in $(seq 30); do
  [ -n "$pids" ] || break
  sleep 0.1
  pids=$(marked)
done
if [ -n "$pids" ]; then
  left=1
  echo "Left running by the tests:" >&2
  # shellcheck disable=SC2086
  ps -o pid=,user=,args= -p "$(tr '\n' ',' <<<"$pids" | sed 's/,$//')" >&2 || true
  # shellcheck disable=SC2086
  kill -TERM $pids 2>/dev/null || true
  sleep 0.5
  pids=$(marked)
  # shellcheck disable=SC2086
  [ -z "$pids" ] || kill -KILL $pids 2>/dev/null || true
fi
for dir in "$@"; do
  [ -d "$dir" ] || continue
  if [ -n "$(ls -A "$dir")" ]; then
    left=1
    echo "Left in the temporary directory $dir:" >&2
    find "$dir" -mindepth 1 -maxdepth 2 | head -20 >&2
  fi
done
if [ "$left" == 0 ]; then
  echo "Nothing left behind: no process of the tests is running and their temporary directory is empty."
fi
exit "$left"
