#!/usr/bin/env bash
# Start-up failures say what failed, end with status 1 and give the terminal
# back: a script named as the form package (never run), no form package
# anywhere, an unknown or unset TERM.
source "$(dirname "$0")/tmux_session.sh"
e2e_start "$1" 80 25
e2e_tmux kill-server >/dev/null 2>&1 || true
base_socket="$E2E_SOCKET"
runs=0
kill_servers() {
  local i
  for ((i = 1; i <= runs; i++)); do E2E_SOCKET="$base_socket-$i" e2e_tmux kill-server >/dev/null 2>&1 || true; done
  e2e_cleanup
}
trap kill_servers EXIT
printf '#!/bin/sh\ntouch "%s/ran"\n' "$E2E_TMP" >"$E2E_DIR/script.pak"
chmod 755 "$E2E_DIR/script.pak"

# run_here COMMAND: COMMAND in the user's directory, in a tmux server of its own.
run_here() {
  runs=$((runs + 1))
  E2E_SOCKET="$base_socket-$runs"
  e2e_tmux new-session -d -s e2e -x 80 -y 25 \
    -e LANG=C.UTF-8 -e LC_ALL=C.UTF-8 -e TERM=tmux-256color -e "TMPDIR=$E2E_TMP" \
    "cd '$E2E_DIR' && $1; echo \"EXITED \$?\"; sleep 600"
  e2e_tmux set-option -t e2e status off >/dev/null
}
# The program gave the terminal back: normal screen, cursor shown, and its
# reason on standard error.
expect_restored() {
  e2e_wait_for "EXITED 1"
  [ "$(e2e_pane '#{alternate_on}')" == 0 ] || e2e_fail "still on the alternate screen"
  [ "$(e2e_pane '#{cursor_flag}')" == 1 ] || e2e_fail "the cursor is hidden"
  # The reason may take more than one row of the terminal.
  e2e_tmux capture-pane -p -J -t e2e | grep -qF -- "$1" || e2e_fail "'$1' is not shown"
  left=$(cd "$E2E_DIR" && ls | tr '\n' ' ')
  [ "$left" == "script.pak " ] || e2e_fail "files left: $left"
  [ -z "$(ls -A "$E2E_TMP")" ] || e2e_fail "left in TMPDIR: $(ls -A "$E2E_TMP")"
}

run_here "FISCORA_FORM_PACKAGE=script.pak '$E2E_BUILD/fiscora'"
e2e_wait_for "Make a selection"
e2e_keys p
e2e_wait_for " *** form.pak: not a form package *** "
expect_restored "fiscora: script.pak: not a form package"

run_here "FISCORA_FORM_PACKAGE=/nonexistent/form.pak '$E2E_BUILD/fiscora'"
e2e_wait_for "Make a selection"
e2e_keys f
e2e_wait_for " *** form.pak was not found; looked at: /nonexistent/form.pak *** "
expect_restored "fiscora: form.pak was not found; looked at: /nonexistent/form.pak"

run_here "TERM=vt999 '$E2E_BUILD/fiscora'"
expect_restored "fiscora: the terminal type TERM=vt999 is not known; try TERM=xterm-256color"
run_here "env -u TERM '$E2E_BUILD/fiscora'"
expect_restored "fiscora: TERM is not set; try TERM=xterm-256color"
echo "start-up failures: ok"
