# Helpers for end-to-end tests: the real program in a private tmux server.
# Source it; call e2e_start with the build directory first.

set -euo pipefail

E2E_SOCKET="fiscora-e2e-$$-$RANDOM"
E2E_DIR=""
E2E_TMP=""
E2E_STATE=""
E2E_BUILD=""
E2E_SOCKETS=()        # every server socket the test used, for e2e_cleanup
E2E_EXIT_COMMANDS=()  # what e2e_on_exit was given

# tmux on the test's current server (E2E_SOCKET); a test may switch to a
# server of its own for a further run by setting E2E_SOCKET.
e2e_tmux() {
  case " ${E2E_SOCKETS[*]} " in
    *" $E2E_SOCKET "*) ;;
    *) E2E_SOCKETS+=("$E2E_SOCKET") ;;
  esac
  tmux -L "$E2E_SOCKET" -f /dev/null "$@"
}

# e2e_on_exit COMMAND: COMMAND runs when the test ends, pass or fail, before
# the commands given earlier. A trap on EXIT that the test set itself
# before is kept, as the first command given.
e2e_on_exit() {
  local current
  current=$(trap -p EXIT)
  if [ -n "$current" ] && [[ $current != *e2e_run_exit_commands* ]]; then
    eval "local -a words=($current)"
    E2E_EXIT_COMMANDS+=("${words[2]}")
  fi
  E2E_EXIT_COMMANDS+=("$1")
  trap e2e_run_exit_commands EXIT
}
e2e_run_exit_commands() {
  local i
  for ((i = ${#E2E_EXIT_COMMANDS[@]} - 1; i >= 0; i--)); do eval "${E2E_EXIT_COMMANDS[i]}" || true; done
}

# Ends every tmux server of the test, removes their sockets (tmux leaves
# them) and the test's directories.
e2e_cleanup() {
  local socket
  for socket in "${E2E_SOCKETS[@]}" "$E2E_SOCKET"; do
    tmux -L "$socket" -f /dev/null kill-server >/dev/null 2>&1 || true
    rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$socket"
  done
  if [ -n "$E2E_DIR" ]; then
    # A program that got the hangup may still be writing its recovery file.
    local i
    for i in 1 2 3 4 5 6 7 8 9 10; do rm -rf "$E2E_DIR" 2>/dev/null && break; sleep 0.2; done
  fi
  [ -z "$E2E_TMP" ] || rm -rf "$E2E_TMP"
  [ -z "$E2E_STATE" ] || rm -rf "$E2E_STATE"
  return 0
}

e2e_fail() {
  echo "FAIL: $*" >&2
  echo "--- screen ---" >&2
  e2e_tmux capture-pane -p -t e2e >&2 2>/dev/null || true
  exit 1
}

# e2e_start BUILD_DIR COLS ROWS [ENV=VALUE...]: an empty working directory,
# and fiscora running in it in a tmux window of that size (it reads the
# form.pak beside it), with a TMPDIR of its own (E2E_TMP) for the run's
# private directory and a state directory of its own (E2E_STATE, as
# XDG_STATE_HOME) for recovery files that the working directory cannot take.
e2e_start() {
  E2E_BUILD=$(cd "$1" && pwd)
  local cols=$2 rows=$3
  shift 3
  E2E_DIR=$(mktemp -d -t fiscora-e2e.XXXXXX)
  E2E_TMP=$(mktemp -d -t fiscora-e2e-tmp.XXXXXX)
  E2E_STATE=$(mktemp -d -t fiscora-e2e-state.XXXXXX)
  e2e_on_exit e2e_cleanup
  e2e_launch "$cols" "$rows" "$@"
}

# e2e_launch COLS ROWS [ENV=VALUE...]: fiscora once more in the same directory.
e2e_launch() {
  local cols=$1 rows=$2
  shift 2
  local envs=(-e LANG=C.UTF-8 -e LC_ALL=C.UTF-8 -e TERM=tmux-256color)
  [ -z "$E2E_TMP" ] || envs+=(-e "TMPDIR=$E2E_TMP")
  [ -z "$E2E_STATE" ] || envs+=(-e "XDG_STATE_HOME=$E2E_STATE")
  for kv in "$@"; do envs+=(-e "$kv"); done
  # With E2E_STDERR set, the program's standard error goes to that file;
  # E2E_ARGS holds the program's arguments (a shell word list).
  local errors=""
  [ -z "${E2E_STDERR:-}" ] || errors=" 2>>'$E2E_STDERR'"
  local args="${E2E_ARGS:+ $E2E_ARGS}"
  # The server of a run just killed may still be going away: try again.
  local attempt
  for attempt in 1 2 3 4 5; do
    e2e_tmux new-session -d -s e2e -x "$cols" -y "$rows" "${envs[@]}" \
      "cd '$E2E_DIR' && '$E2E_BUILD/fiscora'$args$errors; echo \"EXITED \$?\"; sleep 600" 2>/dev/null && break
    [ "$attempt" == 5 ] && e2e_fail "tmux did not start"
    sleep 0.2
  done
  e2e_tmux set-option -t e2e status off >/dev/null
  e2e_tmux set-option -t e2e -g default-terminal tmux-256color >/dev/null 2>&1 || true
}

e2e_screen() { e2e_tmux capture-pane -p -t e2e; }
e2e_screen_colours() { e2e_tmux capture-pane -p -e -t e2e; }
e2e_line() { e2e_screen | sed -n "${1}p"; }

# e2e_expect_field ROW COL LEN TEXT: screen row ROW, columns COL.. COL+LEN-1
# (1-based), trailing blanks dropped, is TEXT.
e2e_expect_field() {
  local line got
  line=$(e2e_line "$1")
  got=${line:$(($2 - 1)):$3}
  got=${got%"${got##*[! ]}"}
  [ "$got" == "$4" ] || e2e_fail "row $1 column $2: '$got', expected '$4'"
}
# e2e_expect_text R C LEN TEXT: the page field at page row R, col C stands at
# screen row 7 + R, column 5 + C.
e2e_expect_text() { e2e_expect_field $((7 + $1)) $((5 + $2)) "$3" "$4"; }

# e2e_wait_for TEXT [SECONDS]: until TEXT shows on the screen.
e2e_wait_for() {
  local text=$1 limit=${2:-10} i
  for ((i = 0; i < limit * 20; i++)); do
    if e2e_screen | grep -qF -- "$text"; then return 0; fi
    sleep 0.05
  done
  e2e_fail "'$text' did not appear"
}

e2e_keys() { e2e_tmux send-keys -t e2e "$@"; }
# Raw bytes, for mouse reports: e2e_bytes '\e[<0;10;5M'
e2e_bytes() {
  local hex
  hex=$(printf "$1" | od -An -tx1 | tr -s ' \n' ' ')
  # shellcheck disable=SC2086
  e2e_tmux send-keys -t e2e -H $hex
}
e2e_pane() { e2e_tmux display-message -p -t e2e "$1"; }

# e2e_first_entry NAME: from the main menu into Personal Information
# without a data file, with NAME entered in the first name field.
e2e_first_entry() {
  e2e_wait_for "Make a selection"
  e2e_keys p
  e2e_wait_for "Do want to use an existing data file? (Y/N):"
  e2e_keys n
  e2e_wait_for " Label  Status  Exemptions  Main "
  e2e_keys "$1" Enter
  e2e_wait_for "$1"
}

# From a section editor or the form viewer back to the main menu: the menu
# key, then the hot letter of " Main ".
e2e_back_to_menu() {
  e2e_keys F10
  sleep 0.2
  e2e_keys m
  e2e_wait_for "Make a selection"
}

# e2e_read_return NAME: from the main menu, Personal Information with the
# return NAME read at the question for an existing data file.
e2e_read_return() {
  e2e_wait_for "Make a selection"
  e2e_keys p
  e2e_wait_for "Do want to use an existing data file? (Y/N):"
  e2e_keys y
  e2e_wait_for "Enter [path], name of file (no extension):"
  e2e_keys "$1" Enter
}

# From the first main menu to the first page of Personal Information with a
# new return (no data file read).
e2e_new_return() {
  e2e_wait_for "Make a selection"
  e2e_keys p
  e2e_wait_for "Do want to use an existing data file? (Y/N):"
  e2e_keys n
  e2e_wait_for "<F1> to print"
}

# From a section editor or the form viewer: Quit without saving, and the
# program ends with status 0.
e2e_quit_unsaved() {
  e2e_back_to_menu
  e2e_keys q
  e2e_wait_for "Do you want to save your data? (Y/N):"
  e2e_keys n
  e2e_wait_for "EXITED 0"
}
