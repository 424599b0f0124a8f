#!/usr/bin/env bash
# Two runs in one directory, each in a tmux server of its own: both unpack
# the form package, the first quits, and the second still opens Form 1040;
# at the end the directory holds only what the user saved.
source "$(dirname "$0")/tmux_session.sh"
e2e_start "$1" 80 25
first="$E2E_SOCKET"
second="$E2E_SOCKET-second"
third="$E2E_SOCKET-third"
stop_servers() {
  local socket
  for socket in "$first" "$second"; do E2E_SOCKET=$socket e2e_tmux kill-server >/dev/null 2>&1 || true; done
  E2E_SOCKET=$third
  e2e_cleanup
}
trap stop_servers EXIT
cp "$(dirname "$0")/../fixtures/joint.dat" "$E2E_DIR/"

# The first run unpacks and waits in Personal Information.
e2e_wait_for "Make a selection"
e2e_keys p
e2e_wait_for "Do want to use an existing data file? (Y/N):"
e2e_keys n
e2e_wait_for "<ARROWS>, <ENTER> next field"

# The second run unpacks too, reading the saved return.
E2E_SOCKET="$second"
e2e_launch 80 25
e2e_read_return joint
e2e_wait_for "<ARROWS>, <ENTER> next field"
[ "$(ls -d "$E2E_TMP"/fiscora-* | wc -l)" == 2 ] || e2e_fail "not two private directories: $(ls "$E2E_TMP")"

# The first run quits.
E2E_SOCKET="$first"
e2e_back_to_menu
e2e_keys q
e2e_wait_for "Do you want to save your data? (Y/N):"
e2e_keys n
e2e_wait_for "EXITED 0"
[ "$(ls -d "$E2E_TMP"/fiscora-* | wc -l)" == 1 ] || e2e_fail "the first run's directory is not the one removed"

# The second still has its forms.
E2E_SOCKET="$second"
e2e_back_to_menu
e2e_keys f
e2e_wait_for "<ARROWS>, <PAGE DOWN>, <PAGE UP> to scroll, <F1> to print"
e2e_screen | grep -qF "U.S. Individual Income Tax Return" || e2e_fail "Form 1040 is not shown"
e2e_screen | grep -qF "Cannot open the form file" && e2e_fail "the second run lost its forms"
e2e_back_to_menu
e2e_keys q
e2e_wait_for "under a different file name? (Y/N):"
e2e_keys n
e2e_wait_for "EXITED 0"

left=$(cd "$E2E_DIR" && ls | sort | tr '\n' ' ')
[ "$left" == "joint.bak joint.dat " ] || e2e_fail "files left: $left"
[ -z "$(ls -A "$E2E_TMP")" ] || e2e_fail "left in TMPDIR: $(ls -A "$E2E_TMP")"

# A run ended by kill -9 cannot clean up, but it has nothing in the directory.
E2E_SOCKET="$third"
e2e_launch 80 25
e2e_wait_for "Make a selection"
e2e_keys p
e2e_wait_for "Do want to use an existing data file? (Y/N):"
pid=$(pgrep -f -x "$E2E_BUILD/fiscora" -P "$(e2e_pane '#{pane_pid}')" | head -1 || true)
[ -n "$pid" ] || e2e_fail "the run to kill was not found"
kill -9 "$pid"
e2e_wait_for "EXITED 137"
left=$(cd "$E2E_DIR" && ls | sort | tr '\n' ' ')
[ "$left" == "joint.bak joint.dat " ] || e2e_fail "files left after kill -9: $left"
echo "two runs in one directory: ok"
