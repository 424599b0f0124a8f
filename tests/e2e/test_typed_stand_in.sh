#!/usr/bin/env bash
# Letters that code page 437 lacks are kept as their nearest letters, and
# the message line says so while the name is typed: "ŁUKASZ" is stored as
# "LUKASZ", "MÜLLER-ŁUKASZ" as "MÜLLER-LUKASZ"; a character with no
# stand-in at all is refused with a message, never dropped in silence.
source "$(dirname "$0")/tmux_session.sh"
e2e_start "$1" 80 25

e2e_new_return
e2e_tmux send-keys -t e2e -l "ŁUKASZ"
e2e_wait_for " That character is kept as L "
e2e_wait_for "LUKASZ"
e2e_expect_field 10 6 20 "LUKASZ"
e2e_keys Enter
e2e_wait_for "<F1> to print"
e2e_screen | grep -qF "kept as" && e2e_fail "the note stayed after the entry"
# Initial: a character with no stand-in (an emoji), then a letter.
e2e_tmux send-keys -t e2e -l "😀"
e2e_wait_for " That character cannot be stored "
e2e_keys Q Enter
e2e_wait_for "<F1> to print"
e2e_tmux send-keys -t e2e -l "MÜLLER-ŁUKASZ"
e2e_wait_for " That character is kept as L "
e2e_keys Enter
e2e_wait_for "<F1> to print"
e2e_back_to_menu
e2e_keys q
e2e_wait_for "Do you want to save your data? (Y/N):"
e2e_keys y
e2e_wait_for "name of file (no extension):"
e2e_keys names Enter
e2e_wait_for "EXITED 0"
[ -f "$E2E_DIR/names.dat" ] || e2e_fail "nothing was saved"
grep -q "  0  0  0 LUKASZ" "$E2E_DIR/names.dat" || e2e_fail "the first name is not LUKASZ: $(cat -A "$E2E_DIR/names.dat" | head -5)"
grep -q "  0  0  1 Q" "$E2E_DIR/names.dat" || e2e_fail "the initial is not Q: $(cat -A "$E2E_DIR/names.dat" | head -6)"
grep -q $'  0  0  2 M\x9aLLER-LUKASZ' "$E2E_DIR/names.dat" ||
  e2e_fail "the last name is not MÜLLER-LUKASZ: $(cat -A "$E2E_DIR/names.dat" | head -6)"
echo "typed stand-ins: ok"
