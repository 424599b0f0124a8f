#!/usr/bin/env bash
# A closed terminal costs nothing: the entries read at start-up are written to
# a recovery file, the unpacked files go, and a new run offers the file at
# its first choice, reads everything back and removes the file once saved.
# When the working directory is gone, the recovery file goes to the state
# directory, and is offered from there.
source "$(dirname "$0")/tmux_session.sh"
e2e_start "$1" 80 25
printf 'FSCORA92\r\n  0  0\r\n  0  0  0 Ann\r\n  0  0  2 Lee\r\n  0  0  3 123-45-6789\r\n^\r\n  0  1\r\n  0  0  0 X\r\n^\r\n  1  0\r\n  0  0  3 52,000.00\r\n  1  1  7 1,234.56\r\n^\r\n  3  4\r\n  0  2 16 8,100.00\r\n^\r\n' \
  > "$E2E_DIR/mine.dat"
e2e_wait_for "Make a selection"
e2e_keys p
e2e_wait_for "Do want to use an existing data file? (Y/N):"
e2e_keys y
e2e_wait_for "Enter [path], name of file (no extension):"
e2e_keys mine Enter
e2e_wait_for "<ARROWS>, <ENTER> next field"

e2e_tmux kill-session -t e2e
for _ in $(seq 100); do
  [ -f "$E2E_DIR/fiscora-recovered.dat" ] && ! pgrep -f "$E2E_BUILD/fiscora" -u "$(id -u)" >/dev/null 2>&1 && break
  sleep 0.05
done
[ -f "$E2E_DIR/fiscora-recovered.dat" ] || { ls -la "$E2E_DIR" >&2; e2e_fail "no recovery file after the hangup"; }
leftover=$(cd "$E2E_DIR" && ls | grep -i '\.tmp$' || true)
[ -z "$leftover" ] || e2e_fail "unpacked files left after the hangup: $leftover"
[ -z "$(ls -A "$E2E_TMP")" ] || e2e_fail "the private directory is left after the hangup: $(ls -A "$E2E_TMP")"

# A new run reads the recovery file and saves it under another name, in a
# tmux server of its own (the old one ended with its last session).
E2E_SOCKET="$E2E_SOCKET-again"
e2e_launch 80 25
e2e_wait_for "Make a selection"
e2e_keys p
e2e_wait_for " Entries of a stopped run are in fiscora-recovered.dat. Read them? (Y/N): "
e2e_keys y
e2e_wait_for "<ARROWS>, <ENTER> next field"
e2e_back_to_menu
e2e_keys q
e2e_wait_for " Do you want to save your data? (Y/N): "
e2e_keys y
e2e_wait_for "Enter [path], name of file (no extension):"
e2e_keys again Enter
e2e_wait_for "EXITED 0"
cmp -s "$E2E_DIR/mine.dat" "$E2E_DIR/again.dat" || {
  diff <(cat -A "$E2E_DIR/mine.dat") <(cat -A "$E2E_DIR/again.dat") >&2
  e2e_fail "the values read back differ from the ones read at the start"
}
[ ! -e "$E2E_DIR/fiscora-recovered.dat" ] || e2e_fail "the recovery file is left after its entries were saved"

# The working directory deleted before the hang-up: the state directory.
e2e_tmux kill-server >/dev/null 2>&1 || true
mkdir "$E2E_DIR/gone"
E2E_DIR_KEPT=$E2E_DIR
E2E_DIR="$E2E_DIR/gone"
E2E_SOCKET="$E2E_SOCKET-gone"
e2e_launch 80 25
e2e_first_entry Ann
sleep 0.2
rmdir "$E2E_DIR"
e2e_tmux kill-session -t e2e
kept="$E2E_STATE/fiscora/fiscora-recovered.dat"
for _ in $(seq 100); do [ -f "$kept" ] && break; sleep 0.05; done
[ -f "$kept" ] || e2e_fail "no recovery file in the state directory"
grep -q $'^  0  0  0 Ann\r$' "$kept" || e2e_fail "the entry is not in the recovery file"
[ "$(stat -c %a "$kept")" == 600 ] || e2e_fail "the recovery file is mode $(stat -c %a "$kept")"
[ "$(stat -c %a "$E2E_STATE/fiscora")" == 700 ] || e2e_fail "the state directory is not private"
[ -z "$(ls -A "$E2E_TMP")" ] || e2e_fail "the private directory is left: $(ls -A "$E2E_TMP")"

# Offered from there at the next first choice, in another directory.
E2E_DIR=$E2E_DIR_KEPT
E2E_SOCKET="$E2E_SOCKET-offered"
e2e_launch 80 25
e2e_wait_for "Make a selection"
e2e_keys p
e2e_wait_for " Entries of a stopped run are in fiscora-recovered.dat. Read them? (Y/N): "
e2e_keys n
e2e_wait_for "Do want to use an existing data file? (Y/N):"
e2e_keys n
e2e_wait_for "<F1> to print"
e2e_back_to_menu
e2e_keys q
e2e_wait_for " Do you want to save your data? (Y/N): "
e2e_keys n
e2e_wait_for "EXITED 0"
[ -f "$kept" ] || e2e_fail "the declined recovery file is gone"
echo "hangup recovery: ok"
