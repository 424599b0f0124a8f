#!/usr/bin/env bash
# The forms a return needs beyond the four: with self-employment income,
# social security benefits and IRA contributions, Escape goes on from
# Schedule D to the Worksheets form and then to Schedule SE.
source "$(dirname "$0")/tmux_session.sh"
e2e_start "$1" 80 25
cp "$(dirname "$0")/../fixtures/worksheets.dat" "$E2E_DIR/"

e2e_wait_for "Make a selection"
e2e_keys f
e2e_wait_for "Do want to use an existing data file? (Y/N):"
e2e_keys y
e2e_wait_for "Enter [path], name of file (no extension):"
e2e_keys worksheets Enter
e2e_wait_for "<ARROWS>, <PAGE DOWN>, <PAGE UP> to scroll, <F1> to print"
e2e_screen | sed -n 1p | grep -qF " Worksheets " || e2e_fail "no Worksheets tab"
e2e_screen | sed -n 1p | grep -qF " SchedSE " || e2e_fail "no SchedSE tab"

for form in "Schedule A--Itemized Deductions" "Schedule B--Interest" "Capital Gains and Losses"; do
  e2e_keys Escape
  e2e_wait_for "$form"
done
e2e_keys Escape
e2e_wait_for "Worksheets for Form 1040"
e2e_wait_for "Worksheets used by this return: line 21b, IRA, Schedule SE"
e2e_keys Escape
e2e_wait_for "Self-Employment Tax"
e2e_wait_for "Ann Lee"
# Schedule SE is the last form: Escape stays.
e2e_keys Escape
sleep 0.3
e2e_screen | grep -qF "Ann Lee" || e2e_fail "Escape left Schedule SE"

e2e_back_to_menu
e2e_keys q
e2e_wait_for "under a different file name? (Y/N):"
e2e_keys n
e2e_wait_for "EXITED 0"
echo "forms worksheets: ok"
