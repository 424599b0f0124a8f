#!/usr/bin/env bash
# A terminal of 80x24: a Label page typed, an edit cancelled with Escape
# (the field shows its stored value again), the first-time hint, and Form
# 1040 in the viewer; the mouse rows are the rows shown.
source "$(dirname "$0")/tmux_session.sh"
export LC_ALL=C.UTF-8  # the screen checks count characters, not bytes
e2e_start "$1" 80 24


e2e_wait_for "Make a selection"
[ "$(e2e_pane '#{pane_height}')" == 24 ] || e2e_fail "the window is not 24 rows high"
e2e_line 24 | grep -qF "Make a selection" || e2e_fail "row 24 is not the message row"
e2e_keys p
e2e_wait_for "Do want to use an existing data file? (Y/N):"
e2e_keys n
e2e_wait_for "Your first name"
e2e_wait_for "<F10> tabs and Main menu   <Esc> next page   <F1> print"
e2e_keys John Enter Q Enter Public Enter 123456789 Enter
e2e_wait_for "123-45-6789"
e2e_screen | grep -qF "<F10> tabs" && e2e_fail "the hint stayed after typing"
e2e_wait_for "<ARROWS>, <ENTER> next field, any other key edits, <F1> to print"
e2e_expect_text 3 1 20 "John"
# Back to the first name, type over it and cancel: the stored name shows.
e2e_keys Left Left Left Left
sleep 0.2
e2e_keys Anna
e2e_wait_for "Anna"
e2e_keys Escape
sleep 0.3
e2e_expect_text 3 1 20 "John"
# A click on the last name (page row 3, col 27: screen row 10, column 32)
# opens it for editing; Escape brings the stored text back too.
e2e_bytes '\e[<35;33;10M'
e2e_bytes '\e[<0;33;10M'
e2e_bytes '\e[<0;33;10m'
sleep 0.2
e2e_keys Smith
e2e_wait_for "Smith"
e2e_keys Escape
sleep 0.3
e2e_expect_text 3 27 20 "Public"
e2e_keys Escape
e2e_wait_for "Filing Status"
e2e_keys x Enter
e2e_wait_for "[X] Single"
e2e_back_to_menu

e2e_keys f
e2e_wait_for "<F10> tabs and Main menu   <PAGE UP/DOWN> scroll   <F1> print   <F2> help"
e2e_wait_for "Your social security number"
e2e_screen | grep -qE "A John +Q +Public +123-45-6789" || e2e_fail "Form 1040 lacks the label"
e2e_keys PageDown
e2e_wait_for "<ARROWS>, <PAGE DOWN>, <PAGE UP> to scroll, <F1> to print"
e2e_back_to_menu
e2e_keys q
e2e_wait_for "Do you want to save your data? (Y/N):"
e2e_keys n
e2e_wait_for "EXITED 0"
echo "80x24 entry: ok"
