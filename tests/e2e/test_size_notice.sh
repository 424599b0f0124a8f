#!/usr/bin/env bash
# A terminal smaller than 80x25 gets a notice, and the screen comes back as
# soon as the window is large enough.
source "$(dirname "$0")/tmux_session.sh"
e2e_start "$1" 80 24
e2e_wait_for "needs a terminal of 80 columns and 25 rows"
e2e_screen | grep -qF "Make a selection" && e2e_fail "the screen was drawn into a small terminal"
e2e_tmux resize-window -t e2e -x 80 -y 25
e2e_wait_for "Make a selection"
e2e_screen | grep -qF "needs a terminal" && e2e_fail "the notice stayed"
e2e_keys q
e2e_wait_for "EXITED 0"
echo "size notice: ok"
