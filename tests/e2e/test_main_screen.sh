#!/usr/bin/env bash
# The main screen in a real terminal: text, colours, a menu move with keys and
# the mouse, Quit with the terminal handed back and nothing left behind.
source "$(dirname "$0")/tmux_session.sh"
e2e_start "$1" 80 25
touch "$E2E_DIR/keep.tmp"
e2e_wait_for "Make a selection"

ESC=$'\e'
expect_line() {  # expect_line ROW TEXT: the screen row is exactly TEXT
  local got
  got=$(e2e_line "$1")
  [ "$got" == "$2" ] || e2e_fail "row $1 is '$got', expected '$2'"
}
expect_colours() {  # expect_colours ROW TEXT: the row, with colours, contains TEXT
  e2e_screen_colours | sed -n "${1}p" | grep -qF -- "$2" || e2e_fail "row $1 lacks $(printf '%q' "$2")"
}

rule=$(printf '═%.0s' $(seq 27))
rule2=$(printf '═%.0s' $(seq 25))
expect_line 1 "╔${rule} FISCORA 92   Version 1.0 ${rule2}╗"
expect_line 8 "║                    │         **** FISCORA 92 ****         │                  ║"
expect_line 10 "║                    │      │ (P)ersonal Information  │     │                  ║"
expect_line 16 "║                    │      │ (Q)uit                  │     │                  ║"
expect_line 24 "║                               Make a selection                               ║"
expect_line 25 "╚$(printf '═%.0s' $(seq 78))╝"

# Colours: black on light grey frame, brown window, cyan box, shadow, red message line.
expect_colours 1 "${ESC}[30m${ESC}[47m╔"
expect_colours 8 "${ESC}[43m                    ${ESC}[46m│"
expect_colours 8 "${ESC}[30m**** FISCORA 92 ****"
expect_colours 8 "${ESC}[40m ${ESC}[30m${ESC}[43m"
expect_colours 10 "${ESC}[97m (${ESC}[31mP${ESC}[97m)ersonal Information"
expect_colours 11 "│ (${ESC}[31mI${ESC}[30m)ncome"
expect_colours 24 "${ESC}[97m${ESC}[41m Make a selection "

# Down moves the highlight to Income.
e2e_keys Down
sleep 0.3
expect_colours 11 "${ESC}[97m (${ESC}[31mI${ESC}[97m)ncome"
expect_colours 10 "│ (${ESC}[31mP${ESC}[30m)ersonal"

# The mouse: move onto Capital Gains, press (it is highlighted), drag out of the
# menu and release there (nothing is chosen).
e2e_bytes '\e[<35;40;12M'
e2e_bytes '\e[<0;40;12M'
sleep 0.3
expect_colours 12 "${ESC}[97m (${ESC}[31mC${ESC}[97m)apital Gains"
e2e_bytes '\e[<32;70;12M'
e2e_bytes '\e[<0;70;12m'
sleep 0.3
e2e_screen | grep -qF "Make a selection" || e2e_fail "a release outside the menu chose an item"

# Quit: the terminal comes back as it was and no file was unpacked.
e2e_keys q
e2e_wait_for "EXITED 0"
[ "$(e2e_pane '#{alternate_on}')" == 0 ] || e2e_fail "still on the alternate screen"
[ "$(e2e_pane '#{mouse_any_flag}#{mouse_sgr_flag}')" == 00 ] || e2e_fail "mouse reporting left on"
[ "$(e2e_pane '#{cursor_flag}')" == 1 ] || e2e_fail "cursor left hidden"
left=$(cd "$E2E_DIR" && ls | sort | tr '\n' ' ')
[ "$left" == "keep.tmp " ] || e2e_fail "files left: $left"
echo "main screen: ok"
