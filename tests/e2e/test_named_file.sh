#!/usr/bin/env bash
# fiscora FILE: the return named is read at the first choice without the
# question, ".dat" added to a bare name; a file that cannot be read gives
# the read error dialog. -V answers like --version without the screen.
source "$(dirname "$0")/tmux_session.sh"
export LC_ALL=C.UTF-8
build=$(cd "$1" && pwd)

version=$("$build/fiscora" -V)
[ "$version" == "$("$build/fiscora" --version)" ] || e2e_fail "-V says '$version'"
grep -q "^fiscora (FISCORA 92) " <<<"$version" || e2e_fail "-V says '$version'"
"$build/fiscora" --help | grep -qF -- "-V" || e2e_fail "--help does not name -V"
"$build/fiscora" a.dat b.dat 2>/dev/null && e2e_fail "two file names were taken"

E2E_ARGS=mine e2e_start "$build" 80 25
printf 'FSCORA92\r\n  0  0\r\n  0  0  0 Ann\r\n  0  0  2 Lee\r\n  0  0  3 123-45-6789\r\n^\r\n' >"$E2E_DIR/mine.dat"
e2e_wait_for "Make a selection"
e2e_keys p
# No question: the Label page opens with the values of mine.dat.
e2e_wait_for "<ARROWS>, <ENTER> next field"
e2e_screen | grep -qF "existing data file" && e2e_fail "the question was asked"
e2e_expect_text 3 1 20 "Ann"
e2e_expect_text 3 27 20 "Lee"
e2e_expect_text 3 48 11 "123-45-6789"
[ -f "$E2E_DIR/mine.bak" ] || e2e_fail "no backup of the file read"
e2e_back_to_menu
e2e_keys q
e2e_wait_for "Do you want to save your data under a different file name? (Y/N):"
e2e_keys n
e2e_wait_for "EXITED 0"
grep -qF "  0  0  0 Ann" "$E2E_DIR/mine.dat" || e2e_fail "mine.dat lost its entries"

# A name that cannot be read: the read error dialog, then on without a file.
e2e_tmux kill-server >/dev/null 2>&1 || true
E2E_ARGS="'no such.dat'" e2e_launch 80 25
e2e_wait_for "Make a selection"
e2e_keys p
e2e_wait_for "File not found or not for FISCORA. <A> to try again <ENTER> to proceed"
e2e_keys Enter
e2e_wait_for "<ARROWS>, <ENTER> next field"
e2e_expect_text 3 1 20 ""
e2e_back_to_menu
e2e_keys q
e2e_wait_for "Do you want to save your data? (Y/N):"
e2e_keys n
e2e_wait_for "EXITED 0"
echo "named file: ok"
