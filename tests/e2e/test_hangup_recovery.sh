#!/usr/bin/env bash
# A closed terminal costs nothing: the entries read at start-up are written to
# a recovery file, the unpacked files go, and a new run reads everything back.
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
e2e_wait_for "Do want to use an existing data file? (Y/N):"
e2e_keys y
e2e_wait_for "Enter [path], name of file (no extension):"
e2e_keys fiscora-recovered Enter
e2e_wait_for "<ARROWS>, <ENTER> next field"
e2e_back_to_menu
e2e_keys q
e2e_wait_for "under a different file name? (Y/N):"
e2e_keys y
e2e_wait_for "Enter [path], name of file (no extension):"
e2e_keys again Enter
e2e_wait_for "EXITED 0"
cmp -s "$E2E_DIR/mine.dat" "$E2E_DIR/again.dat" || {
  diff <(cat -A "$E2E_DIR/mine.dat") <(cat -A "$E2E_DIR/again.dat") >&2
  e2e_fail "the values read back differ from the ones read at the start"
}
echo "hangup recovery: ok"
