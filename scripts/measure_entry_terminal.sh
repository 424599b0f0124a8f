#!/usr/bin/env bash
# Measures what data entry costs on a real terminal (tmux):
#   1. bytes sent to the terminal per character typed into a field: the
#      program's output is logged with tmux pipe-pane while characters are
#      typed one at a time into the first name field of the Label page and
#      into an amount field of the Income Wages page;
#   2. CPU use while idle on an entry page (the CPU time in /proc over a
#      quiet interval), and the system calls per second behind it when
#      strace is installed;
#   3. how soon a key typed or a click made after the idle spell shows.
#
# Usage: scripts/measure_entry_terminal.sh [program] [seconds]
#   program  default build/fiscora (form.pak is taken from its directory)
#   seconds  idle interval, default 10
# Goals: at most 50 bytes per typed character, at most 0.3 % of one core
# idle, an answer to a key or click within 25 ms. Exits 1 when a goal is missed, 2 when it
# cannot measure.
set -u

program=${1:-build/fiscora}
seconds=${2:-10}
byte_goal=50
cpu_goal=0.3
reaction_goal=25

if [[ ! -x $program ]]; then
  echo "measure_entry_terminal: $program is not an executable program" >&2
  exit 2
fi
if ! [[ $seconds =~ ^[0-9]+$ ]] || ((seconds < 1)); then
  echo "measure_entry_terminal: the interval must be a whole number of seconds" >&2
  exit 2
fi
if ! command -v tmux >/dev/null; then
  echo "measure_entry_terminal: tmux is needed" >&2
  exit 2
fi
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
if [[ ! -f $(dirname "$program")/form.pak ]]; then
  echo "measure_entry_terminal: no form.pak beside $program" >&2
  exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/fiscora_entry.XXXXXX")
socket=fiscora_entry_$$
log=$work/output.log
cleanup() {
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
screen_has() { t capture-pane -p -t entry | grep -qF -- "$1"; }
wait_for() {
  local i
  for ((i = 0; i < 200; i++)); do
    screen_has "$1" && return 0
    sleep 0.05
  done
  echo "measure_entry_terminal: '$1' did not appear" >&2
  exit 2
}
log_size() { stat -c %s "$log" 2>/dev/null || echo 0; }

t -f /dev/null new-session -d -s entry -x 80 -y 25 -c "$work" \
  "exec env LANG=C.UTF-8 TERM=tmux-256color '$program'"
t set-option -t entry status off >/dev/null
pid=$(t display-message -p -t entry '#{pane_pid}')
wait_for "Make a selection"
t pipe-pane -o -t entry "cat >> '$log'"
t send-keys -t entry p
wait_for "Do want to use an existing data file? (Y/N):"
t send-keys -t entry n
wait_for "<F1> to print"
sleep 0.5

# type_one_by_one TEXT: each character alone, once the previous one has been
# echoed and sent; prints the bytes the program wrote per character.
type_one_by_one() {
  local text=$1 before after i
  sleep 0.3
  before=$(log_size)
  for ((i = 0; i < ${#text}; i++)); do
    t send-keys -t entry -l -- "${text:i:1}"
    sleep 0.05
  done
  sleep 0.3
  after=$(log_size)
  awk -v b=$((after - before)) -v n=${#text} 'BEGIN { printf "%.1f\n", b / n }'
}

name_bytes=$(type_one_by_one "Maximilian Alexander")
t send-keys -t entry Enter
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

# Idle on the page: CPU time in nanoseconds from /proc/PID/schedstat, or
# utime + stime in clock ticks from /proc/PID/stat where that is missing.
cpu_ns() {
  local stat
  if [[ -r /proc/$pid/schedstat ]]; then
    read -r stat _ <"/proc/$pid/schedstat" || return 1
    echo "$stat"
    return 0
  fi
  stat=$(cat "/proc/$pid/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  set -- $stat
  echo $(((${12} + ${13}) * 1000000000 / $(getconf CLK_TCK)))
}
sleep 1
start_cpu=$(cpu_ns) || { echo "measure_entry_terminal: the program ended" >&2; exit 2; }
start_ns=$(date +%s%N)
sleep "$seconds"
end_cpu=$(cpu_ns) || { echo "measure_entry_terminal: the program ended while measured" >&2; exit 2; }
end_ns=$(date +%s%N)
cpu=$(awk -v t=$((end_cpu - start_cpu)) -v ns=$((end_ns - start_ns)) 'BEGIN { printf "%.2f\n", t / ns * 100 }')

syscalls=""
if command -v strace >/dev/null; then
  summary=$(timeout 3 strace -c -f -p "$pid" 2>&1 >/dev/null)
  total=$(awk '$NF == "total" { print $4 }' <<<"$summary")
  waits=$(awk '$NF ~ /^(poll|ppoll|epoll_wait|epoll_pwait)$/ { n += $4 } END { print n + 0 }' <<<"$summary")
  [[ -n $total ]] && syscalls=" ($((waits / 3)) waits for input, $((total / 3)) system calls per second)"
fi

# Reaction after idling: the time from handing a key to tmux until the
# program's echo of it reaches the log (an upper bound: tmux's own relay is
# included). The key starts an entry in the next amount field; Escape
# cancels it again.
t pipe-pane -o -t entry "cat >> '$log'"
reaction_max=0
for _ in 1 2 3 4 5; do
  sleep 1
  before=$(log_size)
  start=$(date +%s%N)
  t send-keys -t entry 7
  while (($(log_size) == before)); do
    (($(date +%s%N) - start > 2000000000)) && break
  done
  ms=$((($(date +%s%N) - start) / 1000000))
  ((ms > reaction_max)) && reaction_max=$ms
  t send-keys -t entry Escape
done
# The same for the mouse: a right click on an Income page asks for another
# form; 'n' goes on to the next page for the next click.
mouse_bytes() { t send-keys -t entry -H $(printf "$1" | od -An -tx1); }
mouse_max=0
for _ in 1 2 3; do
  mouse_bytes '\e[<35;40;15M'
  sleep 1
  before=$(log_size)
  start=$(date +%s%N)
  mouse_bytes '\e[<2;40;15M'
  while (($(log_size) == before)); do
    (($(date +%s%N) - start > 2000000000)) && break
  done
  ms=$((($(date +%s%N) - start) / 1000000))
  ((ms > mouse_max)) && mouse_max=$ms
  mouse_bytes '\e[<2;40;15m'
  wait_for "Do you need another form? (Y/N):"
  t send-keys -t entry n
  sleep 0.3
done
t pipe-pane -t entry
((mouse_max > reaction_max)) && reaction_max=$mouse_max

echo "bytes per typed character: name field $name_bytes, amount field $amount_bytes (goal <= $byte_goal)"
echo "idle CPU on an entry page: $cpu % of one core over $seconds s$syscalls (goal <= $cpu_goal %)"
echo "reaction after idling: at most $reaction_max ms over 5 keys and 3 clicks (clicks $mouse_max ms; goal <= $reaction_goal ms)"
missed=$(awk -v a="$name_bytes" -v b="$amount_bytes" -v c="$cpu" -v bg=$byte_goal -v cg=$cpu_goal \
  -v r="$reaction_max" -v rg=$reaction_goal 'BEGIN { print (a > bg || b > bg || c > cg || r > rg) ? 1 : 0 }')
exit "$missed"
