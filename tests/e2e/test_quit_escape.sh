#!/usr/bin/env bash
# Escape at the Quit question goes back to the main menu: nothing saved,
# nothing deleted; N then quits as before.
source "$(dirname "$0")/tmux_session.sh"
runs=$(mktemp -d -t fiscora-e2e-runs.XXXXXX)
e2e_start "$1" 80 25 "TMPDIR=$runs"
trap 'e2e_cleanup; rm -rf "$runs"' EXIT
e2e_wait_for "Make a selection"
e2e_keys p
e2e_wait_for "Do want to use an existing data file? (Y/N):"
e2e_keys n
e2e_wait_for "Your first name"
e2e_keys Ann Enter
e2e_wait_for "<ARROWS>, <ENTER> next field"
e2e_back_to_menu
e2e_keys q
e2e_wait_for "Do you want to save your data? (Y/N):"
e2e_keys Escape
e2e_wait_for "Make a selection"
e2e_screen | grep -qF "Do you want to save" && e2e_fail "the question stayed"
ls "$runs"/fiscora-*/pform.tmp >/dev/null 2>&1 || e2e_fail "the unpacked files were deleted"
ls "$E2E_DIR"/*.dat >/dev/null 2>&1 && e2e_fail "something was saved"
# Still the same run: the entry is there.
e2e_keys p
e2e_wait_for "Ann"
e2e_back_to_menu
e2e_keys q
e2e_wait_for "Do you want to save your data? (Y/N):"
e2e_keys n
e2e_wait_for "EXITED 0"
ls "$runs"/fiscora-* >/dev/null 2>&1 && e2e_fail "Quit left the unpacked files"
echo "quit escape: ok"
