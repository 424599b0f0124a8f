#!/usr/bin/env bash
# A terminal smaller than 80x24 gets a notice, keys typed under it do
# nothing, and the screen comes back as soon as the window is large enough;
# 80x24 shows everything but the bottom frame line.
source "$(dirname "$0")/tmux_session.sh"
export LC_ALL=C.UTF-8  # the screen checks count characters, not bytes
e2e_start "$1" 80 23
e2e_wait_for "needs a terminal of 80 columns and 24 rows"
e2e_screen | grep -qF "Make a selection" && e2e_fail "the screen was drawn into a small terminal"
# Under the notice the menu is hidden: q must not quit, a click must not choose.
e2e_keys q
e2e_bytes '\e[<0;40;16M'
e2e_bytes '\e[<0;40;16m'
sleep 0.5
e2e_screen | grep -qF "EXITED" && e2e_fail "a key typed under the notice quit the program"
e2e_tmux resize-window -t e2e -x 79 -y 30
sleep 0.3
e2e_wait_for "This one has 79 x 30"
e2e_tmux resize-window -t e2e -x 80 -y 24
e2e_wait_for "Make a selection"
e2e_screen | grep -qF "needs a terminal" && e2e_fail "the notice stayed"
first=$(e2e_line 1)
[ "${first:0:1}" == "╔" ] || e2e_fail "row 1 does not start the frame: $(e2e_line 1)"
e2e_line 24 | grep -qF "Make a selection" || e2e_fail "the message row is not row 24"
e2e_tmux resize-window -t e2e -x 80 -y 25
sleep 0.3
e2e_line 25 | grep -qF "╚" || e2e_fail "row 25 lost its frame line at 80x25: $(e2e_line 25)"
e2e_keys q
e2e_wait_for "EXITED 0"
echo "size notice: ok"
