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
trap 'e2e_cleanup; rm -rf "$logs"' EXIT

e2e_wait_for "Make a selection"
e2e_keys p
e2e_wait_for "Do want to use an existing data file? (Y/N):"
e2e_keys n
e2e_wait_for "Your first name"
e2e_keys John Enter
e2e_wait_for "<ARROWS>, <ENTER> next field, any other key edits, <F1> to print"
before=$(e2e_screen)
e2e_keys F1
e2e_wait_for " *** Printing failed: lp: The printer or class does not exist. *** "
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
e2e_screen | grep -qF "Printing failed" && e2e_fail "the failure stayed after a key"
e2e_back_to_menu
e2e_keys q
e2e_wait_for "Do you want to save your data? (Y/N):"
e2e_keys n
e2e_wait_for "EXITED 0"
ls "$logs"/fiscora-* >/dev/null 2>&1 && e2e_fail "the print log was left behind"

# No printer at all (no FISCORA_PRINTER, no lp along PATH): the not-on-line
# message comes with a line that says how to set one up.
E2E_SOCKET="$E2E_SOCKET-none"
e2e_launch 80 25 "PATH=/usr/bin/nonexistent:/bin/nonexistent"
e2e_wait_for "Make a selection"
e2e_keys p
e2e_wait_for "Do want to use an existing data file? (Y/N):"
e2e_keys n
e2e_wait_for "Your first name"
e2e_keys F1
e2e_wait_for "Printer not on line, press a key when ready"
e2e_line 23 | grep -qF "set FISCORA_PRINTER to a file name or to |command" || e2e_fail "row 23: $(e2e_line 23)"
e2e_keys Escape
e2e_wait_for "<F1> to print"
e2e_screen | grep -qF "FISCORA_PRINTER" && e2e_fail "the set-up line stayed"
echo "print failure: ok"
