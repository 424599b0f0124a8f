#!/usr/bin/env bash
# A return of 2,100 lines is more than a run reads: it is refused with the
# reason, nothing of it is taken, and it is left byte for byte as it was (no
# backup either). The run goes on without a file and saves under ~/, which
# is the home directory.
source "$(dirname "$0")/tmux_session.sh"
home=$(mktemp -d /tmp/fiscora-e2e-home.XXXXXX)
e2e_start "$1" 80 25 "HOME=$home"
trap 'e2e_cleanup; rm -rf "$home"' EXIT

{
  printf 'FSCORA92\r\n  0  0\r\n'
  for ((i = 0; i < 2097; i++)); do printf '  0  0  0 Ann\r\n'; done
  printf '^\r\n'
} >"$E2E_DIR/long.dat"
[ "$(wc -l <"$E2E_DIR/long.dat")" == 2100 ] || e2e_fail "the fixture is not 2,100 lines"
expected=$(mktemp /tmp/fiscora-e2e-expected.XXXXXX)
trap 'e2e_cleanup; rm -rf "$home" "$expected"' EXIT
cp "$E2E_DIR/long.dat" "$expected"

e2e_read_return long
e2e_wait_for "Cannot read: over 2,000 lines. <A> to try again <ENTER> to proceed"
e2e_keys Enter
e2e_wait_for "<ARROWS>, <ENTER> next field"
e2e_expect_text 3 1 20 ""
cmp -s "$E2E_DIR/long.dat" "$expected" || e2e_fail "the refused file was changed"
[ ! -e "$E2E_DIR/long.bak" ] || e2e_fail "a backup of the refused file was written"

e2e_keys Eve Enter
e2e_wait_for "Eve"
e2e_back_to_menu
e2e_keys q
e2e_wait_for "Do you want to save your data? (Y/N):"
e2e_keys y
e2e_wait_for "Enter [path], name of file (no extension):"
# shellcheck disable=SC2088 # the program, not the shell, expands it
e2e_keys "~/kept" Enter
e2e_wait_for "EXITED 0"
# shellcheck disable=SC2088
grep -q "  0  0  0 Eve" "$home/kept.dat" || e2e_fail "~/kept was not saved in the home directory"
[ ! -e "$E2E_DIR/~" ] || e2e_fail "~ was taken as a directory name"
cmp -s "$E2E_DIR/long.dat" "$expected" || e2e_fail "the refused file was changed"
echo "a return too long to read whole is refused and kept: ok"
