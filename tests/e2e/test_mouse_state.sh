#!/usr/bin/env bash
# The mouse as a state: a right click made while the printer message waits
# for a key is not acted on after the key; a click outside the 80x25 screen
# (column 95 of a 100-column window) does nothing; the wheel scrolls a form.
source "$(dirname "$0")/tmux_session.sh"
export LC_ALL=C.UTF-8
e2e_start "$1" 100 25 "FISCORA_PRINTER=/nonexistent-dir/print.txt"

e2e_wait_for "Make a selection"
# Outside the screen, level with the menu: nothing is chosen.
e2e_bytes '\e[<35;95;12M'
e2e_bytes '\e[<0;95;12M'
e2e_bytes '\e[<0;95;12m'
sleep 0.3
e2e_screen | grep -qF "Make a selection" || e2e_fail "a click outside the screen chose a menu item"
e2e_keys p
e2e_wait_for "Do want to use an existing data file? (Y/N):"
e2e_keys n
e2e_wait_for "Your first name"
e2e_keys John Enter Q Enter Public Enter 123456789 Enter
e2e_wait_for "123-45-6789"
e2e_keys F1
e2e_wait_for "Printer not on line: no such directory. Key when ready, Esc to cancel"
# A right click (next copy) while the message waits, then the key.
e2e_bytes '\e[<2;40;12M'
e2e_bytes '\e[<2;40;12m'
sleep 0.3
e2e_keys Escape
e2e_wait_for "<ARROWS>, <ENTER> next field, any other key edits, <F1> to print"
sleep 0.5
e2e_screen | grep -qF "Your first name" || e2e_fail "the page turned after the key"
e2e_screen | grep -qF "Do you need another form" && e2e_fail "the queued right click was acted on"
e2e_keys Escape
e2e_wait_for "Filing Status"
e2e_keys x Enter
e2e_wait_for "[X] Single"
e2e_back_to_menu

e2e_keys f
e2e_wait_for "Your social security number"
top=$(e2e_line 3)
# Column 95, rows 20 and 24: right of the scroll bar in column 80.
for row in 20 24; do
  e2e_bytes "\\e[<35;95;${row}M"
  e2e_bytes "\\e[<0;95;${row}M"
  sleep 0.2
  e2e_bytes "\\e[<0;95;${row}m"
done
sleep 0.3
[ "$(e2e_line 3)" == "$top" ] || e2e_fail "a click at column 95 scrolled the form"
# Two notches of the wheel down: six lines (the form, left of the scroll bar).
form_row() { local line; line=$(e2e_line "$1"); echo "${line:0:79}"; }
seventh=$(form_row 9)
e2e_bytes '\e[<65;40;12M'
e2e_bytes '\e[<65;40;12M'
sleep 0.4
[ "$(form_row 3)" == "$seventh" ] || e2e_fail "two wheel notches did not scroll six lines: $(e2e_line 3)"
e2e_bytes '\e[<64;40;12M'
e2e_bytes '\e[<64;40;12M'
sleep 0.4
[ "$(e2e_line 3)" == "$top" ] || e2e_fail "the wheel did not scroll back up"
e2e_back_to_menu
e2e_keys q
e2e_wait_for "Do you want to save your data? (Y/N):"
e2e_keys n
e2e_wait_for "EXITED 0"
echo "mouse state: ok"
