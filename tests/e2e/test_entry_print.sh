#!/usr/bin/env bash
# F1 on entry pages of the real program with FISCORA_PRINTER naming a file:
# one job per page, two line feeds and 14 print lines, the title moved one
# place right, rules left out, values at their screen places shifted by five.
# Then a printer that cannot be opened: the message, and Escape gives up.
source "$(dirname "$0")/tmux_session.sh"
# A short name in /tmp, whatever TMPDIR is: the message that names it must
# fit the message line whole.
print_file=$(mktemp /tmp/fiscora-e2e-print.XXXXXX)
rm -f "$print_file"
e2e_start "$1" 80 25 "FISCORA_PRINTER=$print_file"
trap 'e2e_cleanup; rm -f "$print_file"' EXIT

# wait_printed LINES: the file has LINES lines and the message line says
# where the job went (under a long TMPDIR only the file's own name fits).
wait_printed() {
  for _ in $(seq 100); do
    if [ -f "$print_file" ] && [ "$(wc -l < "$print_file")" -eq "$1" ] &&
      e2e_screen | grep -F " *** Printed to " | grep -qF "${print_file##*/} *** "; then return 0; fi
    sleep 0.05
  done
  e2e_fail "expected $1 printed lines, got $(wc -l < "$print_file" 2>/dev/null)"
}
# expect_printed N TEXT: line N of the file, trailing blanks dropped, is TEXT.
expect_printed() {
  local got
  got=$(sed -n "${1}p" "$print_file" | sed 's/ *$//')
  [ "$got" == "$2" ] || e2e_fail "printed line $1 is '$got', expected '$2'"
}

e2e_wait_for "Make a selection"
e2e_keys p
e2e_wait_for "Do want to use an existing data file? (Y/N):"
e2e_keys n
e2e_wait_for "Your first name"
e2e_wait_for "<F1> to print"
e2e_keys John Enter Q Enter Public Enter 123456789 Enter
e2e_wait_for "123-45-6789"
e2e_keys F1
wait_printed 16
expect_printed 1 ""
expect_printed 2 ""
expect_printed 3 "       Form 1040  U.S. Individual Income Tax Return 1992 - Label"
expect_printed 5 "      Your first name     Init. Last name            Your social sec. no."
expect_printed 6 "      John                  Q   Public               123-45-6789"
expect_printed 16 "      to go to this fund?                             No    [ ]      [ ]"
grep -q $'\f' "$print_file" && e2e_fail "an entry page is not ended by a form feed"
grep -qF "Checking" "$print_file" && e2e_fail "screen line 14 was printed"
# The next key after the printout starts an entry at the range's first field.
e2e_keys Jane Enter
e2e_wait_for "Jane"
e2e_line 10 | grep -qF "║    Jane" || e2e_fail "typing after F1 did not edit the first field"

# Single status, then a wage statement printed from the Income Wages page.
e2e_keys Escape
sleep 0.15
e2e_wait_for "Filing Status"
e2e_keys x Enter
e2e_wait_for "[X] Single"
e2e_back_to_menu
e2e_keys i
e2e_wait_for "Wages - Form W-2"
e2e_wait_for "<F1> to print"
e2e_keys "Acme Tools" Enter 1200 Enter 35000 Enter
e2e_wait_for "35,000.00"
e2e_keys F1
wait_printed 32
expect_printed 17 ""
expect_printed 18 ""
expect_printed 19 "       Wages - Form W-2 Wage and Tax Statement (Form 1040, line 7)"
expect_printed 20 "      Social security number:  123-45-6789"
expect_printed 25 "      Employer's name                      sation     withheld"
expect_printed 26 ""  # the rule under the column heads
expect_printed 27 "      Acme Tools            1,200.00    35,000.00"
expect_printed 28 ""

e2e_back_to_menu
e2e_keys q
e2e_wait_for "Do you want to save your data? (Y/N):"
e2e_keys n
e2e_wait_for "EXITED 0"

# A destination that cannot be opened: the printer is not ready.
e2e_tmux kill-server >/dev/null 2>&1 || true
# A server of its own: the old one may still be going away.
E2E_SOCKET="$E2E_SOCKET-again"
e2e_launch 80 25 "FISCORA_PRINTER=$E2E_DIR/no-such-dir/print.txt"
e2e_new_return
e2e_keys F1
e2e_wait_for " Printer not on line: no such directory. Key when ready, Esc to cancel "
e2e_keys a  # any other key checks again
sleep 0.3
e2e_wait_for " Printer not on line: no such directory. Key when ready, Esc to cancel "
e2e_keys Escape
sleep 0.15
e2e_wait_for "<F1> to print"
[ -e "$E2E_DIR/no-such-dir" ] && e2e_fail "something was created for the printer"
e2e_quit_unsaved
# A print command is a shell line: an assignment in front works, and the
# message says where the job went.
e2e_tmux kill-server >/dev/null 2>&1 || true
E2E_SOCKET="$E2E_SOCKET-shell"
rm -f "$print_file"
e2e_launch 80 25 "FISCORA_PRINTER=|LANG=C cat >$print_file"
e2e_new_return
e2e_keys F1
e2e_wait_for " *** Sent to the print command *** "
[ "$(wc -l < "$print_file")" -eq 16 ] || e2e_fail "the command got $(wc -l < "$print_file") lines"
grep -qF "Form 1040  U.S. Individual Income Tax Return 1992 - Label" "$print_file" || e2e_fail "the page did not arrive"
e2e_quit_unsaved
echo "entry print: ok"
