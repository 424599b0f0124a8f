#!/usr/bin/env bash
# The first choice runs the form package with its start-up log; Quit deletes
# exactly what was unpacked and keeps the user's own .tmp files.
source "$(dirname "$0")/tmux_session.sh"
e2e_start "$1" 80 25
echo "mine" > "$E2E_DIR/keep.tmp"
e2e_wait_for "Make a selection"

e2e_keys p
e2e_wait_for "Do want to use an existing data file? (Y/N):"
for f in fscorao.tmp pform.tmp iform.tmp cform.tmp dform.tmp tform.tmp; do
  [ -f "$E2E_DIR/$f" ] || e2e_fail "$f was not unpacked"
done
grep -q "pform.tmp" "$E2E_DIR/fscorao.tmp" || e2e_fail "the start-up log lacks the package's output"
e2e_keys n
# Personal Information opens; the menu key and " Main " lead back.
e2e_wait_for "<ARROWS>, <ENTER> next field"
e2e_back_to_menu
e2e_keys q
# Without data entered the save question may come; decline it.
for _ in $(seq 40); do
  screen=$(e2e_screen)
  if grep -qF "EXITED" <<<"$screen"; then break; fi
  if grep -qF "Do you want to save your data? (Y/N):" <<<"$screen"; then e2e_keys n; fi
  sleep 0.1
done
e2e_wait_for "EXITED 0"
left=$(cd "$E2E_DIR" && ls | sort | tr '\n' ' ')
[ "$left" == "form.pak keep.tmp " ] || e2e_fail "files left: $left"
[ "$(cat "$E2E_DIR/keep.tmp")" == mine ] || e2e_fail "keep.tmp changed"
echo "start-up and quit: ok"
