#!/usr/bin/env bash
# An idle page still changes when its time comes: the first-time hint on
# an entry page gives way to the help line after a while with nothing
# pressed, although the program sleeps while it waits for input.
source "$(dirname "$0")/tmux_session.sh"
e2e_start "$1" 80 25

e2e_wait_for "Make a selection"
e2e_keys p
e2e_wait_for "Do want to use an existing data file? (Y/N):"
e2e_keys n
e2e_wait_for "<F10> tabs and Main menu   <Esc> next page   <F1> print"
# Nothing pressed from here on.
e2e_wait_for "<ARROWS>, <ENTER> next field, any other key edits, <F1> to print" 10
e2e_screen | grep -qF "<F10> tabs" && e2e_fail "the hint stayed beside the help line"
echo "idle hint: ok"
