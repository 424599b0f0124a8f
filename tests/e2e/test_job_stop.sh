#!/usr/bin/env bash
# Job control under an interactive shell: Ctrl+Z gives the terminal back
# whole (normal screen, cursor shown, mouse reports off) and stops the
# program; fg brings the whole screen back without Ctrl+L, with what was
# typed. SIGTSTP from outside does the same; Ctrl+Z is never read as a key.
source "$(dirname "$0")/tmux_session.sh"
e2e_start "$1" 80 25
e2e_tmux kill-server >/dev/null 2>&1 || true
E2E_SOCKET="$E2E_SOCKET-shell"
e2e_tmux new-session -d -s e2e -x 80 -y 25 -e LANG=C.UTF-8 -e LC_ALL=C.UTF-8 -e TERM=tmux-256color \
  -e "TMPDIR=$E2E_TMP" -e "XDG_STATE_HOME=$E2E_STATE" "cd '$E2E_DIR' && env PS1='SHELL> ' bash --norc --noprofile +o history -i"
e2e_tmux set-option -t e2e status off >/dev/null
e2e_wait_for "SHELL>"
e2e_keys "'$E2E_BUILD/fiscora'" Enter
e2e_first_entry Ann
first=$(e2e_screen)

# given_back: the shell has the terminal, as it had it before.
given_back() {
  e2e_wait_for "Stopped"
  [ "$(e2e_pane '#{alternate_on}')" == 0 ] || e2e_fail "still on the alternate screen"
  [ "$(e2e_pane '#{cursor_flag}')" == 1 ] || e2e_fail "the cursor is hidden"
  [ "$(e2e_pane '#{mouse_any_flag}')" == 0 ] || e2e_fail "mouse reports are still on"
  e2e_screen | grep -qF "<F1> to print" && e2e_fail "the program's screen is still shown"
  return 0
}
# back_again: after fg the same screen, with no key pressed.
back_again() {
  e2e_keys fg Enter
  e2e_wait_for "<F1> to print"
  sleep 0.3
  [ "$(e2e_pane '#{alternate_on}')" == 1 ] || e2e_fail "not on the alternate screen after fg"
  [ "$(e2e_pane '#{mouse_any_flag}')" == 1 ] || e2e_fail "mouse reports are not on again"
  [ "$(e2e_pane '#{cursor_flag}')" == 1 ] || e2e_fail "the field's cursor is hidden after fg"
  [ "$(e2e_screen)" == "$first" ] || { diff <(echo "$first") <(e2e_screen) >&2; e2e_fail "the screen is not whole again"; }
}

e2e_keys C-z
given_back
back_again
pid=$(pgrep -P "$(e2e_pane '#{pane_pid}')" -x fiscora)
kill -TSTP "$pid"
given_back
back_again

# The program goes on as before: the entry is still there and kept.
e2e_back_to_menu
e2e_keys q
e2e_wait_for "Do you want to save your data? (Y/N):"
e2e_keys y
e2e_wait_for "Enter [path], name of file (no extension):"
e2e_keys mine Enter
e2e_wait_for "SHELL>"
grep -q $'^  0  0  0 Ann\r$' "$E2E_DIR/mine.dat" || e2e_fail "the entry was not saved"
echo "job stop: ok"
