#!/usr/bin/env bash
# A print command that writes to both its output streams and exits 1: the
# screen keeps every row but the message row, which names the failure until
# the next key; what the command wrote is in the run's private directory,
# never on the terminal, and goes with it at exit.
source "$(dirname "$0")/tmux_session.sh"
export LC_ALL=C.UTF-8
logs=$(mktemp -d -t fiscora-e2e-logs.XXXXXX)
command='cat >/dev/null; echo "request id is office-12 (1 file(s))"; echo "lp: The printer or class does not exist." >&2; exit 1'
e2e_start "$1" 80 25 "FISCORA_PRINTER=|$command" "TMPDIR=$logs"
trap 'e2e_cleanup; chmod -R u+w "$logs" 2>/dev/null || true; rm -rf "$logs"' EXIT

e2e_new_return
e2e_keys John Enter
e2e_wait_for "<ARROWS>, <ENTER> next field, any other key edits, <F1> to print"
before=$(e2e_screen)
e2e_keys F1
e2e_wait_for " *** Print failed, status 1: lp: The printer or class does not exist. *** "
after=$(e2e_screen)
diff <(sed '24d' <<<"$before") <(sed '24d' <<<"$after") >/dev/null ||
  e2e_fail "rows other than the message row changed: $(diff <(sed '24d' <<<"$before") <(sed '24d' <<<"$after"))"
e2e_screen | grep -qF "request id" && e2e_fail "the command's output reached the screen"
log=$(ls "$logs"/fiscora-*/print.log 2>/dev/null | head -1)
[ -n "$log" ] || e2e_fail "no print log in the run's directory"
grep -qF "request id is office-12" "$log" || e2e_fail "the log lacks the standard output"
grep -qF "lp: The printer or class does not exist." "$log" || e2e_fail "the log lacks the standard error"
# The next key brings the help line back (and moves on to the next field).
e2e_keys Right
e2e_wait_for "<ARROWS>, <ENTER> next field, any other key edits, <F1> to print"
e2e_screen | grep -qF "Print failed" && e2e_fail "the failure stayed after a key"
e2e_back_to_menu
e2e_keys q
e2e_wait_for "Do you want to save your data? (Y/N):"
e2e_keys n
e2e_wait_for "EXITED 0"
ls "$logs"/fiscora-* >/dev/null 2>&1 && e2e_fail "the print log was left behind"

# No printer at all (no FISCORA_PRINTER, no lp along PATH): the not-on-line
# message says so, and after Escape the message line alone says how to set
# one up, until a key; the form is never written over.
e2e_tmux kill-server >/dev/null 2>&1 || true
E2E_SOCKET="$E2E_SOCKET-none"
e2e_launch 80 25 "PATH=/usr/bin/nonexistent:/bin/nonexistent"
e2e_new_return
before=$(e2e_screen)
e2e_keys F1
e2e_wait_for " Printer not on line: no lp installed. Key when ready, Esc to cancel "
e2e_keys Escape
e2e_wait_for " No lp: set FISCORA_PRINTER=FILE or |command "
after=$(e2e_screen)
diff <(sed '24d' <<<"$before") <(sed '24d' <<<"$after") >/dev/null ||
  e2e_fail "the hint wrote over the page: $(diff <(sed '24d' <<<"$before") <(sed '24d' <<<"$after"))"
e2e_keys x
e2e_wait_for "<F1> to print"
e2e_screen | grep -qF "FISCORA_PRINTER" && e2e_fail "the set-up line stayed"
# A directory this user may not write (only an ordinary user can be kept
# out): the message names that reason.
if [ "$(id -u)" != 0 ]; then
  e2e_tmux kill-server >/dev/null 2>&1 || true
  E2E_SOCKET="$E2E_SOCKET-denied"
  mkdir "$logs/shut"
  chmod 555 "$logs/shut"
  e2e_launch 80 25 "FISCORA_PRINTER=$logs/shut/out.txt"
  e2e_new_return
  e2e_keys F1
  e2e_wait_for " Printer not on line: permission denied. Key when ready, Esc to cancel "
  e2e_keys Escape
  e2e_wait_for "<F1> to print"
  e2e_quit_unsaved
fi
echo "print failure: ok"
