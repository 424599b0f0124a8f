#!/usr/bin/env bash
# Forms on the real build: Form 1040 with the computed amounts in the
# highlight colour, Page Down, Escape to Schedule A, F1 to a file, " Main ".
source "$(dirname "$0")/tmux_session.sh"
print_file=$(mktemp -t fiscora-e2e-print.XXXXXX)
rm -f "$print_file"
e2e_start "$1" 80 25 "FISCORA_PRINTER=$print_file"
trap 'e2e_cleanup; rm -f "$print_file"' EXIT
cp "$(dirname "$0")/../fixtures/joint.dat" "$E2E_DIR/"
ESC=$'\e'

e2e_wait_for "Make a selection"
e2e_keys f
e2e_wait_for "Do want to use an existing data file? (Y/N):"
e2e_keys y
e2e_wait_for "Enter [path], name of file (no extension):"
e2e_keys joint Enter
e2e_wait_for "<ARROWS>, <PAGE DOWN>, <PAGE UP> to scroll, <F1> to print"
e2e_screen | grep -qF "U.S. Individual Income Tax Return" || e2e_fail "Form 1040 is not shown"
# Names and numbers stand in blue on light grey.
e2e_screen_colours | grep -qF "${ESC}[34mCarl" || e2e_fail "the name is not in the highlight colour"
e2e_screen_colours | grep -qF "111-22-3333" || e2e_fail "the social security number is missing"

# Page Down until the income lines: wages 90,000.00 and the AGI 118,000.00.
found=""
for _ in $(seq 8); do
  e2e_keys PageDown
  sleep 0.2
  if e2e_screen | grep -qF "90,000.00"; then found=1; break; fi
done
[ -n "$found" ] || e2e_fail "the wages never showed"
e2e_screen_colours | grep -F "90,000.00" | grep -qF "${ESC}[34m" || e2e_fail "the wages are not highlighted"

# Escape goes on to Schedule A; F1 prints it.
e2e_keys Escape
sleep 0.3
e2e_wait_for "Schedule A--Itemized Deductions"
e2e_keys F1
for _ in $(seq 100); do
  [ -f "$print_file" ] && grep -q "TRANSFER FORM NOT TO BE FILED WITH THE IRS" "$print_file" &&
    e2e_screen | grep -qF "<F1> to print" && break
  sleep 0.1
done
[ -f "$print_file" ] || e2e_fail "nothing was printed"
pages=$(tr -cd '\f' < "$print_file" | wc -c)
footers=$(grep -c "^ \{15\}\*\*\* TRANSFER FORM NOT TO BE FILED WITH THE IRS \*\*\*" "$print_file" || true)
[ "$pages" -ge 2 ] || e2e_fail "expected at least two pages, got $pages form feeds"
[ "$footers" -eq "$pages" ] || e2e_fail "$footers footers for $pages pages"
grep -q "18,617.50" "$print_file" || e2e_fail "the itemized deductions are not on the printout"

# The form window is screen rows 3..23, columns 3..78.
form_row() { local line; line=$(e2e_line "$1"); echo "${line:2:76}"; }
form_rows() { local r; for r in $(seq 3 23); do form_row "$r"; done; }
# A click held 0.3 s on the down arrow scrolls one line, not one per pass.
first=$(form_rows)
second=$(form_row 4)
e2e_bytes '\e[<35;80;24M'
e2e_bytes '\e[<0;80;24M'
sleep 0.3
e2e_bytes '\e[<0;80;24m'
sleep 0.5
[ "$(form_row 3)" == "$second" ] || e2e_fail "a 0.3 s click did not scroll exactly one line"
# End: the last screenful, where Page Down stops; Home: the top again.
e2e_keys End
sleep 0.3
last=$(form_rows)
[ "$last" != "$first" ] || e2e_fail "End did not scroll"
e2e_keys PageDown Down
sleep 0.3
[ "$(form_rows)" == "$last" ] || e2e_fail "End was not the last screenful"
e2e_keys Home
sleep 0.3
[ "$(form_rows)" == "$first" ] || e2e_fail "Home did not go back to the top"

# " Main " through menu mode returns to the main menu.
e2e_back_to_menu
e2e_keys q
e2e_wait_for "under a different file name? (Y/N):"
e2e_keys n
e2e_wait_for "EXITED 0"
echo "forms viewer: ok"
