#!/usr/bin/env bash
# Measures the form viewer on a real terminal (tmux), beside less showing
# the same Form 1040 in the same tmux server:
#   1. bytes sent to the terminal for one Down-arrow scroll of Form 1040
#      (output logged with tmux pipe-pane), averaged over several scrolls;
#   2. key to screen for a scroll (less: its key j): from the read that brings the key to the
#      first write to the terminal after it (strace time stamps);
#   3. idle in the viewer: CPU time and wake-ups (voluntary context
#      switches) from /proc over a quiet interval;
#   4. F1 on Form 1040 to a file destination: from the read of the key to
#      the close of the print file (time stamps of a second run under a
#      trace of only its reads, opens and closes);
#   5. when valgrind is installed: user-space instructions per scroll, in
#      runs under callgrind (the figure that stays steady on a busy
#      machine).
# Usage: scripts/measure_viewer_terminal.sh [program] [seconds]
#   program  default build/fiscora (form.pak and fiscora-forms are taken
#            from its directory)
#   seconds  idle interval, default 10
# Goals: at most 120 bytes per scroll, key to screen within 5 ms, at most
# 2 wake-ups a second and 0.05 % of one core idle, F1 within 1,250 ms.
# Exits 1 when a goal is missed, 2 when it cannot measure.
set -u
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/lib_measure.sh"
program=${1:-$top/build/fiscora}
seconds=${2:-10}
byte_goal=120
reaction_goal=5
wake_goal=2
cpu_goal=0.05
print_goal=1250

if [[ ! -x $program ]]; then
  echo "measure_viewer_terminal: $program is not an executable program" >&2
  exit 2
fi
for tool in tmux strace; do
  if ! command -v $tool >/dev/null; then
    echo "measure_viewer_terminal: $tool is needed" >&2
    exit 2
  fi
done
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
forms=$(dirname "$program")/fiscora-forms
work=$(mktemp -d "${TMPDIR:-/tmp}/fiscora_viewer.XXXXXX")
socket="fiscora-viewer-$$"
trace_pid=
t() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
  [[ -n $trace_pid ]] && kill "$trace_pid" 2>/dev/null
  t kill-server >/dev/null 2>&1
  sleep 0.3
  rm -rf "$work"
}
trap cleanup EXIT
cp "$(dirname "$program")/form.pak" "$work/"
cp "$top/tests/fixtures/joint.dat" "$work/"

wait_for() {
  local i
  for ((i = 0; i < 200; i++)); do
    t capture-pane -p -t "$1" | grep -qF -- "$2" && return 0
    sleep 0.05
  done
  echo "measure_viewer_terminal: '$2' did not appear in $1" >&2
  exit 2
}
pane_pid() { t display-message -p -t "$1" '#{pane_pid}'; }

# bytes_per_key SESSION KEY COUNT: bytes the program in SESSION writes per
# press of KEY, pressed COUNT times once the screen has settled.
bytes_per_key() {
  local log=$work/$1.log i
  : >"$log"
  t pipe-pane -t "$1" -o "cat >> '$log'"
  sleep 0.3
  for ((i = 0; i < $3; i++)); do
    t send-keys -t "$1" "$2"
    sleep 0.15
  done
  sleep 0.3
  t pipe-pane -t "$1"
  awk -v b="$(stat -c %s "$log")" -v n="$3" 'BEGIN { printf "%.1f\n", b / n }'
}

# reaction SESSION KEY COUNT: median and largest key to screen in ms.
reaction() {
  local pid fds i all=""
  pid=$(pane_pid "$1")
  fds=$(terminal_fds "$pid")
  for ((i = 0; i < $3; i++)); do
    trace_start "$pid" "$work/trace"
    t send-keys -t "$1" "$2"
    trace_stop 0.3
    all+="$(key_to_screen "$work/trace" "$fds")"$'\n'
  done
  echo "$(median <<<"$all") $(grep -v '^-$' <<<"$all" | sort -n | tail -1)"
}

# The program, in the viewer on Form 1040 of the joint fixture return.
t new-session -d -s prog -x 80 -y 25 -c "$work" \
  "exec env LANG=C.UTF-8 TERM=tmux-256color FISCORA_PRINTER='$work/print.txt' '$program'"
wait_for prog "Make a selection"
t send-keys -t prog f
wait_for prog "existing data file"
t send-keys -t prog y
wait_for prog "Enter [path]"
t send-keys -t prog joint Enter
wait_for prog "<F1> to print"
sleep 0.5

# less on the same form as it is printed.
have_less=0
if have less && [[ -x $forms ]]; then
  (cd "$work" && "$forms" --form 1040 joint.dat | tr -d '\f' >form1040.txt)
  t new-session -d -s less -x 80 -y 25 -c "$work" \
    "exec env LANG=C.UTF-8 TERM=tmux-256color LESS= LESSHISTFILE=- less form1040.txt"
  wait_for less "form1040.txt"
  have_less=1
fi

scrolls=10
prog_bytes=$(bytes_per_key prog Down $scrolls)
read -r prog_react prog_react_max <<<"$(reaction prog Down 7)"
less_bytes=- less_react=- less_react_max=-
if ((have_less)); then
  # less's own key for a line down: its Down arrow comes in byte by byte
  # and waits out an escape timeout before it scrolls.
  less_bytes=$(bytes_per_key less j $scrolls)
  read -r less_react less_react_max <<<"$(reaction less j 7)"
fi

sleep 1
read -r prog_cpu prog_wakes <<<"$(idle_figures "$(pane_pid prog)" "$seconds")" ||
  { echo "measure_viewer_terminal: the program ended" >&2; exit 2; }
less_cpu=- less_wakes=-
((have_less)) && read -r less_cpu less_wakes <<<"$(idle_figures "$(pane_pid less)" "$seconds")"

# F1: Form 1040 to the print file, in a second run under a light trace.
t new-session -d -s print -x 80 -y 25 -c "$work" \
  "exec env LANG=C.UTF-8 TERM=tmux-256color FISCORA_PRINTER='$work/print.txt' $(traced "'$program'")"
wait_for print "Make a selection"
t send-keys -t print f
wait_for print "existing data file"
t send-keys -t print y
wait_for print "Enter [path]"
t send-keys -t print joint Enter
wait_for print "<F1> to print"
sleep 0.5
from=$(wc -l <"$work/run.trace")
t send-keys -t print F1
for _ in $(seq 100); do
  sleep 0.1
  t capture-pane -p -t print | grep -qF "Printing" || break
done
sleep 0.3
print_ms=$(print_job_ms "$work/run.trace" print.txt "$from")
print_lines=$(wc -l <"$work/print.txt" 2>/dev/null || echo 0)

# Instructions per scroll, each program under callgrind.
prog_ir=- less_ir=-
if have valgrind && command -v callgrind_control >/dev/null; then
  t new-session -d -s cgprog -x 80 -y 25 -c "$work" \
    "exec env LANG=C.UTF-8 TERM=tmux-256color $(under_callgrind "'$program'")"
  wait_for cgprog "Make a selection"
  t send-keys -t cgprog f
  wait_for cgprog "existing data file"
  t send-keys -t cgprog y
  wait_for cgprog "Enter [path]"
  t send-keys -t cgprog joint Enter
  wait_for cgprog "<F1> to print"
  sleep 1
  prog_ir=$(instructions_per_key "$(pane_pid cgprog)" "t send-keys -t cgprog Down" $scrolls)
  if ((have_less)); then
    t new-session -d -s cgless -x 80 -y 25 -c "$work" \
      "exec env LANG=C.UTF-8 TERM=tmux-256color LESS= LESSHISTFILE=- $(under_callgrind less form1040.txt)"
    wait_for cgless "form1040.txt"
    sleep 1
    less_ir=$(instructions_per_key "$(pane_pid cgless)" "t send-keys -t cgless j" $scrolls)
  fi
fi

printf '%-34s %12s %12s\n' "" "fiscora" "less"
printf '%-34s %12s %12s   goal <= %s\n' "bytes per Down-arrow scroll" "$prog_bytes" "$less_bytes" $byte_goal
printf '%-34s %12s %12s   goal <= %s\n' "key to screen, median ms" "$prog_react" "$less_react" $reaction_goal
printf '%-34s %12s %12s\n' "key to screen, largest ms" "$prog_react_max" "$less_react_max"
printf '%-34s %12s %12s   goal <= %s\n' "idle wake-ups per second" "$prog_wakes" "$less_wakes" $wake_goal
printf '%-34s %12s %12s   goal <= %s\n' "idle CPU, % of one core" "$prog_cpu" "$less_cpu" $cpu_goal
printf '%-34s %12s %12s   goal <= %s\n' "F1 Form 1040 to a file, ms" "$print_ms" "" $print_goal
printf '%-34s %12s %12s\n' "instructions per scroll" "$prog_ir" "$less_ir"
echo "(idle over $seconds s; F1 printed $print_lines lines; key to screen over 7 keys under strace)"
awk -v b="$prog_bytes" -v r="$prog_react" -v w="$prog_wakes" -v c="$prog_cpu" -v p="$print_ms" \
  -v bg=$byte_goal -v rg=$reaction_goal -v wg=$wake_goal -v cg=$cpu_goal -v pg=$print_goal \
  'BEGIN { exit (b <= bg && r != "-" && r <= rg && w <= wg && c <= cg && p != "-" && p <= pg) ? 0 : 1 }'
