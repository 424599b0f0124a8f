#!/usr/bin/env bash
# The first choice unpacks the form package into a private directory of the
# run, with its start-up log there; the user's directory gets nothing, and
# Quit removes the private directory whole.
source "$(dirname "$0")/tmux_session.sh"
e2e_start "$1" 80 25
echo "mine" > "$E2E_DIR/keep.tmp"
echo "mine" > "$E2E_DIR/pform.tmp"
e2e_wait_for "Make a selection"

e2e_keys p
e2e_wait_for "Do want to use an existing data file? (Y/N):"
work=$(ls -d "$E2E_TMP"/fiscora-* 2>/dev/null || true)
[ -n "$work" ] && [ -d "$work" ] || e2e_fail "no private directory in TMPDIR"
[ "$(stat -c %a "$work")" == 700 ] || e2e_fail "the private directory is not mode 700"
for f in fscorao.tmp pform.tmp iform.tmp cform.tmp dform.tmp tform.tmp F104092.TMP SCHEDA92.TMP SCHEDB92.TMP SCHEDD92.TMP WORKSH92.TMP SCHDSE92.TMP SCHEIC92.TMP F625192.TMP; do
  [ -f "$work/$f" ] || e2e_fail "$f was not unpacked"
done
grep -qx "read $E2E_BUILD/form.pak" "$work/fscorao.tmp" || e2e_fail "the start-up log does not name the package"
grep -q "^wrote SCHEDD92.TMP, [0-9]* bytes$" "$work/fscorao.tmp" || e2e_fail "the start-up log lacks the files written"
left=$(cd "$E2E_DIR" && ls | sort | tr '\n' ' ')
[ "$left" == "keep.tmp pform.tmp " ] || e2e_fail "written into the user's directory: $left"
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
[ "$left" == "keep.tmp pform.tmp " ] || e2e_fail "files left: $left"
[ "$(cat "$E2E_DIR/keep.tmp")" == mine ] && [ "$(cat "$E2E_DIR/pform.tmp")" == mine ] || e2e_fail "the user's files changed"
[ -z "$(ls -A "$E2E_TMP")" ] || e2e_fail "left in TMPDIR: $(ls -A "$E2E_TMP")"
echo "start-up and quit: ok"
