#!/usr/bin/env bash
# A script named form.pak in the directory the program starts from is never
# run, nor read: the package comes from beside the program, as data.
source "$(dirname "$0")/tmux_session.sh"
e2e_start "$1" 80 25
marker="$E2E_TMP/ran"
printf '#!/bin/sh\ntouch "%s"\necho "pform.tmp"\n' "$marker" >"$E2E_DIR/form.pak"
chmod 755 "$E2E_DIR/form.pak"
e2e_wait_for "Make a selection"
e2e_keys p
e2e_wait_for "Do want to use an existing data file? (Y/N):"
work=$(ls -d "$E2E_TMP"/fiscora-*)
grep -qx "read $E2E_BUILD/form.pak" "$work/fscorao.tmp" || e2e_fail "not the package beside the program: $(cat "$work/fscorao.tmp")"
cmp -s "$work/F104092.TMP" "$(dirname "$0")/../../data/F104092.TMP" || e2e_fail "the template is not the package's"
e2e_keys n
e2e_wait_for "<ARROWS>, <ENTER> next field"
e2e_keys F10
e2e_wait_for "Main"
e2e_keys m q
e2e_wait_for "Do you want to save your data? (Y/N):"
e2e_keys n
e2e_wait_for "EXITED 0"
[ ! -e "$marker" ] || e2e_fail "the form.pak in the current directory was run"
[ "$(cd "$E2E_DIR" && ls)" == form.pak ] || e2e_fail "files left: $(ls "$E2E_DIR")"
echo "package in the current directory not run: ok"
