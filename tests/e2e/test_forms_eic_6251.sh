#!/usr/bin/env bash
# Schedule EIC on the real build: a return with a qualifying child reaches
# it through the tab bar's menu mode, F1 prints it with line 14 of 1,324.00,
# and the " 6251 " tab says the return needs no Form 6251.
source "$(dirname "$0")/tmux_session.sh"
print_file=$(mktemp /tmp/fiscora-e2e-print.XXXXXX)
rm -f "$print_file"
e2e_start "$1" 80 25 "FISCORA_PRINTER=$print_file"
trap 'e2e_cleanup; rm -f "$print_file"' EXIT
cp "$(dirname "$0")/../fixtures/eic.dat" "$E2E_DIR/"

e2e_wait_for "Make a selection"
e2e_keys f
e2e_wait_for "Do want to use an existing data file? (Y/N):"
e2e_keys y
e2e_wait_for "Enter [path], name of file (no extension):"
e2e_keys eic Enter
e2e_wait_for "<ARROWS>, <PAGE DOWN>, <PAGE UP> to scroll, <F1> to print"
e2e_screen | grep -qF " EIC " || e2e_fail "the tab bar has no EIC tab"

# Menu mode, "e": Schedule EIC with the child of line 6c.
e2e_keys F10
sleep 0.2
e2e_keys e
e2e_wait_for "Earned Income Credit"
e2e_keys PageDown
sleep 0.3
e2e_screen | grep -qF "Kim Diaz             1980" || e2e_fail "the qualifying child is not listed"
e2e_keys F1
for _ in $(seq 100); do
  [ -f "$print_file" ] && grep -q "TRANSFER FORM NOT TO BE FILED WITH THE IRS" "$print_file" &&
    e2e_screen | grep -qF "<F1> to print" && break
  sleep 0.1
done
[ -f "$print_file" ] || e2e_fail "nothing was printed"
grep -q "Form 1040, line 56 .*14 |        1,324.00" "$print_file" || e2e_fail "line 14 is not 1,324.00 on the printout"

# Menu mode, "6": not needed; Schedule EIC stays.
e2e_keys F10
sleep 0.2
e2e_keys 6
e2e_wait_for "This return needs no Form 6251"
e2e_screen | grep -qF "Kim Diaz" || e2e_fail "Schedule EIC did not stay"

e2e_back_to_menu
e2e_keys q
e2e_wait_for "under a different file name? (Y/N):"
e2e_keys n
e2e_wait_for "EXITED 0"
echo "Schedule EIC and Form 6251 in the viewer: ok"
