#!/usr/bin/env bash
# Measures what data entry costs on a real terminal (tmux), beside vim in
# insert mode in the same tmux server:
#   1. bytes sent to the terminal per character typed into a field: the
#      output is logged with tmux pipe-pane while characters are typed one
#      at a time into the first name field of the Label page and into an
#      amount field of the Income Wages page (vim: the same name typed into
#      an empty file);
#   2. key to screen for a typed character: from the read that brings it to
#      the first write to the terminal after it (strace time stamps);
#   3. idle on an entry page: CPU time and wake-ups (voluntary context
#      switches) from /proc over a quiet interval;
#   4. F1 on the Label page to a file destination: from the read of the key
#      to the close of the print file (time stamps of a second run under a
#      trace of only its reads, opens and closes);
#   5. when valgrind is installed: user-space instructions per character
#      typed into the first name field, in runs under callgrind (the figure
#      that stays steady on a busy machine).
#
# Usage: scripts/measure_entry_terminal.sh [program] [seconds]
#   program  default build/fiscora (form.pak is taken from its directory)
#   seconds  idle interval, default 10
# Goals: at most 30 bytes per typed character, key to screen within 5 ms,
# at most 2 wake-ups a second and 0.05 % of one core idle, the page printed
# within its 15 printer pauses of 5 ms and 10 % (83 ms). Exits 1 when a goal
# is missed, 2 when it cannot measure.
set -u

top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/lib_measure.sh"
program=${1:-build/fiscora}
seconds=${2:-10}
byte_goal=30
reaction_goal=5
wake_goal=2
cpu_goal=0.05
print_goal=83

if [[ ! -x $program ]]; then
  echo "measure_entry_terminal: $program is not an executable program" >&2
  exit 2
fi
if ! [[ $seconds =~ ^[0-9]+$ ]] || ((seconds < 1)); then
  echo "measure_entry_terminal: the interval must be a whole number of seconds" >&2
  exit 2
fi
for tool in tmux strace; do
  if ! command -v $tool >/dev/null; then
    echo "measure_entry_terminal: $tool is needed" >&2
    exit 2
  fi
done
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
if [[ ! -f $(dirname "$program")/form.pak ]]; then
  echo "measure_entry_terminal: no form.pak beside $program" >&2
  exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/fiscora_entry.XXXXXX")
socket=fiscora_entry_$$
log=$work/output.log
trace_pid=
cleanup() {
  [[ -n $trace_pid ]] && kill "$trace_pid" 2>/dev/null
  tmux -L "$socket" kill-server >/dev/null 2>&1
  # The program leaves its recovery file behind when the terminal goes.
  local i
  for ((i = 0; i < 50; i++)); do
    [[ -n ${pid:-} && -d /proc/$pid ]] || break
    sleep 0.1
  done
  rm -rf "$work"
}
trap cleanup EXIT
cp "$(dirname "$program")/form.pak" "$work/"

t() { tmux -L "$socket" "$@"; }
screen_has() { t capture-pane -p -t "${session:-entry}" | grep -qF -- "$1"; }
wait_for() {
  local i
  for ((i = 0; i < 200; i++)); do
    screen_has "$1" && return 0
    sleep 0.05
  done
  echo "measure_entry_terminal: '$1' did not appear" >&2
  exit 2
}
pane_pid() { t display-message -p -t "$1" '#{pane_pid}'; }
log_size() { stat -c %s "$log" 2>/dev/null || echo 0; }

t -f /dev/null new-session -d -s entry -x 80 -y 25 -c "$work" \
  "exec env LANG=C.UTF-8 TERM=tmux-256color FISCORA_PRINTER='$work/print.txt' '$program'"
t set-option -t entry status off >/dev/null
pid=$(t display-message -p -t entry '#{pane_pid}')
wait_for "Make a selection"
t pipe-pane -o -t entry "cat >> '$log'"
t send-keys -t entry p
wait_for "Do want to use an existing data file? (Y/N):"
t send-keys -t entry n
wait_for "<F1> to print"
sleep 0.5

# type_one_by_one TEXT [SESSION]: each character alone, once the previous
# one has been echoed and sent; prints the bytes written per character.
type_one_by_one() {
  local text=$1 target=${2:-entry} before after i
  sleep 0.3
  before=$(log_size)
  for ((i = 0; i < ${#text}; i++)); do
    t send-keys -t "$target" -l -- "${text:i:1}"
    sleep 0.05
  done
  sleep 0.3
  after=$(log_size)
  awk -v b=$((after - before)) -v n=${#text} 'BEGIN { printf "%.1f\n", b / n }'
}

name_bytes=$(type_one_by_one "Maximilian Alexander")
t send-keys -t entry Enter
# reaction SESSION TEXT: median and largest key to screen in ms over the
# characters of TEXT, typed one at a time.
reaction() {
  local pid fds i all=""
  pid=$(pane_pid "$1")
  fds=$(terminal_fds "$pid")
  for ((i = 0; i < ${#2}; i++)); do
    trace_start "$pid" "$work/trace"
    t send-keys -t "$1" -l -- "${2:i:1}"
    trace_stop 0.3
    all+="$(key_to_screen "$work/trace" "$fds")"$'\n'
  done
  echo "$(median <<<"$all") $(grep -v '^-$' <<<"$all" | sort -n | tail -1)"
}
# Single status, then an amount on the Income Wages page.
t send-keys -t entry Escape
sleep 0.2
wait_for "Filing Status"
t send-keys -t entry x Enter
sleep 0.3
t send-keys -t entry F10
sleep 0.2
t send-keys -t entry m
wait_for "Make a selection"
t send-keys -t entry i
wait_for "Wages - Form W-2"
wait_for "<F1> to print"
t send-keys -t entry -l "Acme"
t send-keys -t entry Enter
sleep 0.3
amount_bytes=$(type_one_by_one "123456.78")
t send-keys -t entry Enter
sleep 0.5
t pipe-pane -t entry
wait_for "123,456.78"
# Into the next amount field; Escape cancels the entry again.
read -r react react_max <<<"$(reaction entry "765432")"
t send-keys -t entry Escape
sleep 0.3

sleep 1
read -r cpu wakes <<<"$(idle_figures "$pid" "$seconds")" ||
  { echo "measure_entry_terminal: the program ended" >&2; exit 2; }

# F1: the Label page to the print file, in a second run under a light
# trace.
t new-session -d -s print -x 80 -y 25 -c "$work" \
  "exec env LANG=C.UTF-8 TERM=tmux-256color FISCORA_PRINTER='$work/print.txt' $(traced "'$program'")"
session=print wait_for "Make a selection"
t send-keys -t print p
session=print wait_for "Do want to use an existing data file? (Y/N):"
t send-keys -t print n
session=print wait_for "<F1> to print"
sleep 0.5
from=$(wc -l <"$work/run.trace")
t send-keys -t print F1
for _ in $(seq 50); do
  sleep 0.1
  session=print screen_has "Printing" || break
done
sleep 0.3
print_ms=$(print_job_ms "$work/run.trace" print.txt "$from")
print_lines=$(wc -l <"$work/print.txt" 2>/dev/null || echo 0)

# vim in insert mode on an empty file, the same name typed.
vim_name=- vim_react=- vim_react_max=- vim_cpu=- vim_wakes=-
if have vim; then
  t new-session -d -s vim -x 80 -y 25 -c "$work" \
    "exec env LANG=C.UTF-8 TERM=tmux-256color vim --clean -n -i NONE empty.txt"
  session=vim wait_for "empty.txt"
  t send-keys -t vim i
  session=vim wait_for "INSERT"
  t pipe-pane -o -t vim "cat >> '$log'"
  vim_name=$(type_one_by_one "Maximilian Alexander" vim)
  t pipe-pane -t vim
  t send-keys -t vim Enter
  read -r vim_react vim_react_max <<<"$(reaction vim "Maxime")"
  sleep 1
  read -r vim_cpu vim_wakes <<<"$(idle_figures "$(pane_pid vim)" "$seconds")"
fi

# Instructions per typed character, each program under callgrind.
prog_ir=- vim_ir=-
if have valgrind && command -v callgrind_control >/dev/null; then
  t new-session -d -s cgprog -x 80 -y 25 -c "$work" \
    "exec env LANG=C.UTF-8 TERM=tmux-256color $(under_callgrind "'$program'")"
  session=cgprog wait_for "Make a selection"
  t send-keys -t cgprog p
  session=cgprog wait_for "Do want to use an existing data file? (Y/N):"
  t send-keys -t cgprog n
  session=cgprog wait_for "<F1> to print"
  sleep 1
  prog_ir=$(instructions_per_key "$(pane_pid cgprog)" "t send-keys -t cgprog -l x" 10)
  if [[ $vim_name != - ]]; then
    t new-session -d -s cgvim -x 80 -y 25 -c "$work" \
      "exec env LANG=C.UTF-8 TERM=tmux-256color $(under_callgrind vim --clean -n -i NONE empty2.txt)"
    session=cgvim wait_for "empty2.txt"
    t send-keys -t cgvim i
    session=cgvim wait_for "INSERT"
    sleep 1
    vim_ir=$(instructions_per_key "$(pane_pid cgvim)" "t send-keys -t cgvim -l x" 10)
  fi
fi

printf '%-40s %12s %12s\n' "" "fiscora" "vim"
printf '%-40s %12s %12s   goal <= %s\n' "bytes per typed character, name field" "$name_bytes" "$vim_name" $byte_goal
printf '%-40s %12s %12s   goal <= %s\n' "bytes per typed character, amount field" "$amount_bytes" "" $byte_goal
printf '%-40s %12s %12s   goal <= %s\n' "key to screen, median ms" "$react" "$vim_react" $reaction_goal
printf '%-40s %12s %12s\n' "key to screen, largest ms" "$react_max" "$vim_react_max"
printf '%-40s %12s %12s   goal <= %s\n' "idle wake-ups per second" "$wakes" "$vim_wakes" $wake_goal
printf '%-40s %12s %12s   goal <= %s\n' "idle CPU, % of one core" "$cpu" "$vim_cpu" $cpu_goal
printf '%-40s %12s %12s   goal <= %s\n' "F1 entry page to a file, ms" "$print_ms" "" $print_goal
printf '%-40s %12s %12s\n' "instructions per typed character" "$prog_ir" "$vim_ir"
echo "(idle over $seconds s; F1 printed $print_lines lines; key to screen over 6 characters under strace)"
awk -v a="$name_bytes" -v b="$amount_bytes" -v r="$react" -v w="$wakes" -v c="$cpu" -v p="$print_ms" \
  -v bg=$byte_goal -v rg=$reaction_goal -v wg=$wake_goal -v cg=$cpu_goal -v pg=$print_goal \
  'BEGIN { exit (a <= bg && b <= bg && r != "-" && r <= rg && w <= wg && c <= cg && p != "-" && p <= pg) ? 0 : 1 }'
