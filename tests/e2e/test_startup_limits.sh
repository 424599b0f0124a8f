#!/usr/bin/env bash
# Too few file descriptors (ulimit -n 5): the program names that cause in
# the system's words, does not blame the terminal type, ends with status 1
# and leaves the terminal and the directory as they were.
source "$(dirname "$0")/tmux_session.sh"
e2e_start "$1" 80 25
e2e_tmux kill-server >/dev/null 2>&1 || true
E2E_SOCKET="$E2E_SOCKET-limit"
e2e_tmux new-session -d -s e2e -x 80 -y 25 \
  -e LANG=C.UTF-8 -e LC_ALL=C.UTF-8 -e TERM=tmux-256color -e "TMPDIR=$E2E_TMP" \
  "cd '$E2E_DIR' && (ulimit -n 5 && exec '$E2E_BUILD/fiscora'); echo \"EXITED \$?\"; sleep 600"
e2e_tmux set-option -t e2e status off >/dev/null

e2e_wait_for "EXITED 1"
e2e_wait_for "fiscora: the terminal cannot be set up: too many open files"
e2e_screen | grep -qF "terminal type" && e2e_fail "the terminal type was blamed"
[ "$(e2e_pane '#{alternate_on}')" == 0 ] || e2e_fail "still on the alternate screen"
[ "$(e2e_pane '#{cursor_flag}')" == 1 ] || e2e_fail "the cursor is hidden"
left=$(cd "$E2E_DIR" && ls | tr '\n' ' ')
[ -z "$left" ] || e2e_fail "files left: $left"
[ -z "$(ls -A "$E2E_TMP")" ] || e2e_fail "left in TMPDIR: $(ls -A "$E2E_TMP")"
echo "start-up limits: ok"
