#!/usr/bin/env bash
# A small return typed in the real program: Personal Information (names,
# number, single status) and two wage statements, typed ahead in bursts;
# leave through " Main " by menu mode and by a click, open both sections again
# and find every value in its place.
source "$(dirname "$0")/tmux_session.sh"
export LC_ALL=C.UTF-8  # the screen checks count characters, not bytes
e2e_start "$1" 80 25

# An amount ends in its eleventh column, c + 10.
expect_amount() {
  local line got
  line=$(e2e_line $((7 + $1)))
  got=${line:$((5 + $2 - 2)):12}
  got=${got#"${got%%[! ]*}"}
  [ "$got" == "$3" ] || e2e_fail "amount at page row $1 col $2: '$got', expected '$3'"
}
escape() { e2e_keys Escape; sleep 0.15; }

e2e_wait_for "Make a selection"
e2e_keys p
e2e_wait_for "Do want to use an existing data file? (Y/N):"
e2e_keys n
e2e_wait_for "Your first name"
e2e_wait_for "<F1> to print"
# The whole Label page in one burst: nothing typed ahead may be lost.
e2e_keys John Enter Q Enter Public Enter 123456789 Enter
e2e_wait_for "123-45-6789"
e2e_expect_text 3 1 20 "John"
e2e_expect_text 3 23 1 "Q"
e2e_expect_text 3 27 20 "Public"
e2e_expect_text 3 48 11 "123-45-6789"
escape
e2e_wait_for "Filing Status"
e2e_keys x Enter
e2e_wait_for "[X] Single"
# " Main " through menu mode; stage 0 has the number and the status now.
e2e_back_to_menu

e2e_keys i
e2e_wait_for "Wages - Form W-2"
e2e_wait_for "<F1> to print"
e2e_expect_text 1 26 11 "123-45-6789"
e2e_keys "Acme Tools" Enter 1200 Enter 35000 Enter
e2e_wait_for "35,000.00"
e2e_expect_text 8 1 18 "Acme Tools"
expect_amount 8 20 "1,200.00"
expect_amount 8 33 "35,000.00"
# The second statement on a new form: Escape, and yes to the question.
escape
e2e_wait_for "Do you need another form? (Y/N):"
e2e_keys y
e2e_wait_for "<F1> to print"
e2e_expect_text 8 1 18 ""
e2e_keys "Beta Foods" Enter 300.5 Enter 4500 Enter
e2e_wait_for "4,500.00"
expect_amount 8 20 "300.50"
# " Main " by a click on its tab (Income: screen row 1, columns 64 to 69).
e2e_bytes '\e[<35;66;1M'
e2e_bytes '\e[<0;66;1M'
e2e_bytes '\e[<0;66;1m'
e2e_wait_for "Make a selection"

# Everything is still there.
e2e_keys p
e2e_wait_for "Your first name"
e2e_wait_for "<F1> to print"
e2e_expect_text 3 1 20 "John"
e2e_expect_text 3 23 1 "Q"
e2e_expect_text 3 27 20 "Public"
e2e_expect_text 3 48 11 "123-45-6789"
escape
e2e_wait_for "Filing Status"
e2e_screen | grep -qF "1 [X] Single" || e2e_fail "the filing status is lost"
e2e_back_to_menu
e2e_keys i
e2e_wait_for "Wages - Form W-2"
e2e_wait_for "<F1> to print"
e2e_expect_text 8 1 18 "Acme Tools"
expect_amount 8 20 "1,200.00"
expect_amount 8 33 "35,000.00"
escape  # the second form holds data: shown without the question
e2e_wait_for "Beta Foods"
e2e_screen | grep -qF "Do you need another form?" && e2e_fail "asked for a form that holds data"
expect_amount 8 20 "300.50"
expect_amount 8 33 "4,500.00"

e2e_back_to_menu
e2e_keys q
e2e_wait_for "Do you want to save your data? (Y/N):"
e2e_keys n
e2e_wait_for "EXITED 0"
echo "entry return: ok"
