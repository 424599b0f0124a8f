#!/usr/bin/env bash
# Two runs read the same return. The second is told at once that the first
# has it open; it saves its change. The first, saving back, is asked before
# it replaces the changed file, says no and saves under another name: both
# runs' entries are kept, and no lock or temporary file is left behind.
source "$(dirname "$0")/tmux_session.sh"
e2e_start "$1" 80 25
first="$E2E_SOCKET"
second="$E2E_SOCKET-second"
stop_servers() {
  E2E_SOCKET=$second e2e_tmux kill-server >/dev/null 2>&1 || true
  E2E_SOCKET=$first
  e2e_cleanup
}
trap stop_servers EXIT
cp "$(dirname "$0")/../fixtures/joint.dat" "$E2E_DIR/"

# The first run reads it without a question.
e2e_read_return joint
e2e_wait_for "<ARROWS>, <ENTER> next field"
e2e_expect_text 3 1 20 "Carl"

# The second run is told, reads it anyway, changes the first name and saves.
E2E_SOCKET="$second"
e2e_launch 80 25
e2e_read_return joint
e2e_wait_for "The file is open in another FISCORA 92 run. Read it anyway? (Y/N):"
e2e_keys y
e2e_wait_for "<ARROWS>, <ENTER> next field"
e2e_expect_text 3 1 20 "Carl"
e2e_keys Dora Enter
e2e_wait_for "Dora"
e2e_back_to_menu
e2e_keys q
e2e_wait_for "under a different file name? (Y/N):"
e2e_keys n
e2e_wait_for "EXITED 0"
grep -q "  0  0  0 Dora" "$E2E_DIR/joint.dat" || e2e_fail "the second run's entry is not in joint.dat"

# The first run saves back: asked, it keeps the other run's file and saves
# under a new name.
E2E_SOCKET="$first"
e2e_back_to_menu
e2e_keys q
e2e_wait_for "under a different file name? (Y/N):"
e2e_keys n
e2e_wait_for "The file was changed since it was read. Replace it? (Y/N):"
e2e_keys n
e2e_wait_for "Enter [path], name of file (no extension):"
e2e_keys mine Enter
e2e_wait_for "EXITED 0"

grep -q "  0  0  0 Dora" "$E2E_DIR/joint.dat" || e2e_fail "the first run replaced the second run's save"
grep -q "  0  0  0 Carl" "$E2E_DIR/mine.dat" || e2e_fail "the first run's entries were not saved"
left=$(cd "$E2E_DIR" && ls -A | sort | tr '\n' ' ')
[ "$left" == "joint.bak joint.dat mine.dat " ] || e2e_fail "files left: $left"
[ "$(stat -c %a "$E2E_DIR/mine.dat")" == 600 ] || e2e_fail "the new return is not private: $(stat -c %a "$E2E_DIR/mine.dat")"
[ "$(stat -c %a "$E2E_DIR/joint.bak")" == 600 ] || e2e_fail "the backup is not private"
echo "one return, two runs: ok"
