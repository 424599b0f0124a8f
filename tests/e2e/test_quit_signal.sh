#!/usr/bin/env bash
# SIGQUIT ends the program as SIGTERM does: the terminal is given back whole
# (normal screen, cursor shown, mouse reports off), the entries are kept in
# a recovery file that standard error names, and the private directory goes.
source "$(dirname "$0")/tmux_session.sh"
E2E_STDERR=$(mktemp /tmp/fiscora-e2e-err.XXXXXX)
e2e_start "$1" 80 25
trap 'e2e_cleanup; rm -f "$E2E_STDERR"' EXIT
e2e_first_entry Ann
[ "$(e2e_pane '#{mouse_any_flag}')" == 1 ] || e2e_fail "no mouse reports to begin with"
pid=$(pgrep -P "$(e2e_pane '#{pane_pid}')" -x fiscora)
kill -QUIT "$pid"
e2e_wait_for "EXITED 131"
[ "$(e2e_pane '#{alternate_on}')" == 0 ] || e2e_fail "still on the alternate screen"
[ "$(e2e_pane '#{cursor_flag}')" == 1 ] || e2e_fail "the cursor is hidden"
[ "$(e2e_pane '#{mouse_any_flag}')" == 0 ] || e2e_fail "mouse reports are still on"
recovered="$E2E_DIR/fiscora-recovered.dat"
grep -q $'^  0  0  0 Ann\r$' "$recovered" || e2e_fail "the entry is not in the recovery file"
grep -qF "fiscora: ended by SIGQUIT: the entries were written to $(cd "$E2E_DIR" && pwd -P)/fiscora-recovered.dat" \
  "$E2E_STDERR" || { cat "$E2E_STDERR" >&2; e2e_fail "the recovery file is not named on standard error"; }
[ -z "$(ls -A "$E2E_TMP")" ] || e2e_fail "the private directory is left: $(ls -A "$E2E_TMP")"
echo "SIGQUIT: ok"
