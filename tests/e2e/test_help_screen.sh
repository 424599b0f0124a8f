#!/usr/bin/env bash
# The help screen on the real terminal: F2 at the main menu, on an entry
# page (with the field under the cursor) and ? in menu mode and the
# viewer; each closes with Escape or F2 and leaves the screen as it was.
source "$(dirname "$0")/tmux_session.sh"
export LC_ALL=C.UTF-8
e2e_start "$1" 80 25
cp "$(dirname "$0")/../fixtures/joint.dat" "$E2E_DIR/"

# Opens the help with KEY, checks TEXT in it, closes it with CLOSE and
# finds the screen as it was.
help_round() {
  local key=$1 text=$2 close=$3 before
  before=$(e2e_screen)
  e2e_keys "$key"
  e2e_wait_for "$text"
  e2e_wait_for "<Esc> or <F2> closes this window"
  e2e_keys "$close"
  for _ in $(seq 40); do
    [ "$(e2e_screen)" == "$before" ] && return 0
    sleep 0.05
  done
  e2e_fail "the screen is not as it was after the help closed"
}

e2e_wait_for "Make a selection"
help_round F2 "Help: the main menu" Escape
help_round '?' "P I C D T F Q   choose an item by its letter in parentheses" F2

e2e_keys p
e2e_wait_for "Do want to use an existing data file? (Y/N):"
e2e_keys y
e2e_wait_for "Enter [path], name of file (no extension):"
e2e_keys joint Enter
e2e_wait_for "<F2> help"
e2e_keys Right  # the hint gives way; the cursor on the middle initial
e2e_wait_for "<ARROWS>, <ENTER> next field"
help_round F2 "This field      Your middle initial" F2
e2e_keys F10
sleep 0.2
help_round '?' "Help: menu mode (the tabs)" Escape
e2e_keys m
e2e_wait_for "Make a selection"

e2e_keys f
e2e_wait_for "<F2> help"
e2e_keys Down
e2e_wait_for "<ARROWS>, <PAGE DOWN>, <PAGE UP> to scroll, <F1> to print"
help_round '?' "Home, End       the top of the form, its last screenful" Escape
e2e_back_to_menu
e2e_keys q
e2e_wait_for "under a different file name? (Y/N):"
e2e_keys n
e2e_wait_for "EXITED 0"
echo "help screen: ok"
