#!/usr/bin/env bash
# Nothing a test starts outlives it: a test that fails after running the
# program in two tmux servers leaves neither server nor socket, nor its directories,
# and its own exit trap still runs; and the run's final check finds a
# process of the tests that is still running and a file left in their
# temporary directory, names them, ends the process and fails.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=$(cd "$1" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d -t fiscora-e2e-left.XXXXXX)
trap 'rm -rf "$work"' EXIT

# A failing test with a trap of its own, set before the helpers start.
cat >"$work/failing_test.sh" <<SCRIPT
trap 'touch "$work/own-trap-ran"' EXIT
source "$here/tmux_session.sh"
e2e_start "$build" 80 25
e2e_wait_for "Make a selection"
echo "\$E2E_SOCKET \$E2E_DIR \$E2E_TMP" >"$work/first"
E2E_SOCKET="\$E2E_SOCKET-again"
e2e_launch 80 25
e2e_wait_for "Make a selection"
echo "\$E2E_SOCKET" >"$work/second"
e2e_fail "on purpose"
SCRIPT
status=0
bash "$work/failing_test.sh" >"$work/out" 2>&1 || status=$?
[ "$status" == 1 ] || { cat "$work/out" >&2; fail "the failing test ended with $status"; }
[ -f "$work/own-trap-ran" ] || fail "the test's own exit trap did not run"
read -r first dir tmp <"$work/first"
second=$(cat "$work/second")
for socket in "$first" "$second"; do
  tmux -L "$socket" -f /dev/null has-session 2>/dev/null && {
    tmux -L "$socket" -f /dev/null kill-server 2>/dev/null || true
    fail "the tmux server $socket is still running"
  }
  [ ! -e "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$socket" ] || fail "the socket of $socket is left"
done
[ ! -e "$dir" ] && [ ! -e "$tmp" ] || fail "directories left: $(ls -d "$dir" "$tmp" 2>/dev/null)"

# The final check of scripts/test.sh, on a run of its own.
mark="check-$$-$RANDOM"
mkdir "$work/tmp"
FISCORA_SUITE_RUN=$mark setsid sleep 300 </dev/null >/dev/null 2>&1 &
sleeper=$!
touch "$work/tmp/forgotten"
status=0
"$top/scripts/check_left_behind.sh" "$mark" $$ "$work/tmp" >"$work/check.out" 2>&1 || status=$?
state=$(awk '{print $3}' "/proc/$sleeper/stat" 2>/dev/null || true)
if [ -n "$state" ] && [ "$state" != Z ]; then
  kill "$sleeper"
  fail "the check did not end the process left running"
fi
[ "$status" == 1 ] || { cat "$work/check.out" >&2; fail "the check ended with $status for what was left"; }
grep -q "^ *$sleeper .*sleep 300" "$work/check.out" || { cat "$work/check.out" >&2; fail "the check does not name the process"; }
grep -qF "$work/tmp/forgotten" "$work/check.out" || { cat "$work/check.out" >&2; fail "the check does not name the file"; }
rm "$work/tmp/forgotten"
"$top/scripts/check_left_behind.sh" "$mark" $$ "$work/tmp" >"$work/check.out" 2>&1 ||
  { cat "$work/check.out" >&2; fail "the check fails with nothing left"; }
echo "left behind: ok"
