#!/usr/bin/env bash
# What the terminal is told about itself: in a locale that is not UTF-8
# the frames go through the terminal's line-drawing set; NO_COLOR gives the
# monochrome look; Ctrl+L paints over whatever else wrote to the terminal.
source "$(dirname "$0")/tmux_session.sh"
export LC_ALL=C.UTF-8

e2e_start "$1" 80 25 LANG=C LC_ALL=C
e2e_wait_for "Make a selection"
# The line-drawing set: shift out, the set's corner and lines, shift in.
e2e_screen_colours | head -1 | grep -q $'\x0elqqqq' || e2e_fail "the top frame is not drawn with the line-drawing set"
e2e_screen_colours | sed -n 2p | grep -q $'\x0ex' || e2e_fail "the side frame is not drawn with the line-drawing set"
e2e_screen | grep -qF "═" && e2e_fail "UTF-8 frames were sent in the C locale"
e2e_line 1 | grep -qF "lqqqqqqqqqqqqqqqqqqqqqqqqqqq FISCORA 92   Version 1.0 qqq" || e2e_fail "row 1: $(e2e_line 1)"
e2e_keys q
e2e_wait_for "EXITED 0"
e2e_tmux kill-server >/dev/null 2>&1 || true
E2E_SOCKET="$E2E_SOCKET-mono"  # a server of its own for each run
e2e_launch 80 25 NO_COLOR=1
e2e_wait_for "Make a selection"
colours=$(e2e_screen_colours)
grep -qE $'\e\\[[0-9;]*(3[0-7]|4[0-7]|9[0-7]|38;|48;)' <<<"$colours" && e2e_fail "colours were sent with NO_COLOR set"
grep -qE $'\e\\[([0-9]+;)*7m' <<<"$colours" || e2e_fail "the monochrome look has no reverse video"
e2e_keys q
e2e_wait_for "EXITED 0"
e2e_tmux kill-server >/dev/null 2>&1 || true
E2E_SOCKET="$E2E_SOCKET-redraw"
e2e_launch 80 25
e2e_wait_for "Make a selection"
tty=$(e2e_pane '#{pane_tty}')
printf '\e[5;5HBACKGROUND JOB OUTPUT' > "$tty"
e2e_wait_for "BACKGROUND JOB OUTPUT"
e2e_keys C-l
sleep 0.5
e2e_screen | grep -qF "BACKGROUND JOB" && e2e_fail "Ctrl+L did not paint over other output"
e2e_screen | grep -qF "Make a selection" || e2e_fail "the screen is gone after Ctrl+L"
e2e_keys q
e2e_wait_for "EXITED 0"
echo "terminal looks: ok"
