#!/usr/bin/env bash
# Stopping the program loses nothing and tells what it kept: a hang-up while
# a name is being typed keeps that name; Ctrl+C with nothing entered writes
# no file and says so; Ctrl+C after an entry names the recovery file.
source "$(dirname "$0")/tmux_session.sh"
E2E_STDERR=""
e2e_start "$1" 80 25

# to_label_page: from the main menu into Personal Information, no data file.
to_label_page() {
  e2e_wait_for "Make a selection"
  e2e_keys p
  e2e_wait_for "Do want to use an existing data file? (Y/N):"
  e2e_keys n
  e2e_wait_for "<F1> to print"
}
# program_pid: the program running in the pane (a child of the pane's shell).
program_pid() { pgrep -P "$(e2e_pane '#{pane_pid}')" -x fiscora; }
# wait_for_end PID: until that process has ended.
wait_for_end() {
  local i
  for i in $(seq 100); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.05
  done
  e2e_fail "the program did not end"
}
recovered="$E2E_DIR/fiscora-recovered.dat"

# A hang-up while "Bo" stands in the last name field, not yet confirmed.
to_label_page
e2e_keys Enter Enter Bo
e2e_wait_for "Bo"
pid=$(program_pid)
e2e_tmux kill-session -t e2e
wait_for_end "$pid"
[ -f "$recovered" ] || e2e_fail "no recovery file after the hang-up"
grep -q $'^  0  0  2 Bo\r$' "$recovered" || { cat -A "$recovered" >&2; e2e_fail "the name being typed is not in the recovery file"; }
rm "$recovered"

# Ctrl+C with nothing entered: no file, and a line on standard error.
E2E_SOCKET="$E2E_SOCKET-int"
E2E_STDERR="$E2E_DIR/errors.txt"
e2e_launch 80 25
to_label_page
e2e_keys C-c
e2e_wait_for "EXITED 130"
[ ! -e "$recovered" ] || e2e_fail "a recovery file was written with nothing entered"
grep -qF "fiscora: ended by Ctrl+C: nothing had been entered; no recovery file was written" "$E2E_STDERR" ||
  { cat "$E2E_STDERR" >&2; e2e_fail "no word of the nothing kept"; }
e2e_tmux kill-server

# Ctrl+C after an entry: the file, and its name on standard error.
E2E_SOCKET="$E2E_SOCKET-again"
: >"$E2E_STDERR"
e2e_launch 80 25
to_label_page
e2e_keys Ann Enter
e2e_wait_for "Ann"
sleep 0.2
e2e_keys C-c
e2e_wait_for "EXITED 130"
grep -q $'^  0  0  0 Ann\r$' "$recovered" || e2e_fail "the entry is not in the recovery file"
grep -qF "fiscora: ended by Ctrl+C: the entries were written to $(cd "$E2E_DIR" && pwd -P)/fiscora-recovered.dat" \
  "$E2E_STDERR" || { cat "$E2E_STDERR" >&2; e2e_fail "the recovery file is not named on standard error"; }
[ -z "$(cd "$E2E_DIR" && ls | grep -i '\.tmp$' || true)" ] || e2e_fail "unpacked files left after Ctrl+C"
echo "stop keeps entries: ok"
