#!/usr/bin/env bash
# Measures how much CPU the program uses while it sits idle at its main
# menu: starts it in a detached 80x25 tmux session (in a scratch directory,
# with a copy of form.pak when one is found), waits for it to settle, then
# compares its CPU time (utime + stime from /proc) over a quiet interval.
#
# Usage: scripts/measure_idle_cpu.sh [program] [seconds]
#   program  default build/fiscora
#   seconds  default 10
# Prints the share of one core; exits 1 above 1 %, 2 when it cannot measure.
set -u

program=${1:-build/fiscora}
seconds=${2:-10}
limit_percent=1

if [[ ! -x $program ]]; then
  echo "measure_idle_cpu: $program is not an executable program" >&2
  exit 2
fi
if ! [[ $seconds =~ ^[0-9]+$ ]] || (( seconds < 1 )); then
  echo "measure_idle_cpu: the interval must be a whole number of seconds" >&2
  exit 2
fi
if ! command -v tmux >/dev/null; then
  echo "measure_idle_cpu: tmux is needed" >&2
  exit 2
fi
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")

work=$(mktemp -d "${TMPDIR:-/tmp}/fiscora_idle.XXXXXX")
socket=fiscora_idle_$$
cleanup() {
  tmux -L "$socket" kill-server >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

for pak in "$(dirname "$program")/form.pak" ./form.pak; do
  if [[ -f $pak ]]; then
    cp "$pak" "$work/"
    break
  fi
done

# A private tmux server, so that nothing else in tmux is touched.
tmux -L "$socket" -f /dev/null new-session -d -s idle -x 80 -y 25 -c "$work" \
  "exec env LANG=C.UTF-8 '$program'"
sleep 1.5
pid=$(tmux -L "$socket" display-message -p -t idle '#{pane_pid}' 2>/dev/null)
if [[ -z $pid || ! -r /proc/$pid/stat ]]; then
  echo "measure_idle_cpu: the program did not stay running" >&2
  exit 2
fi

# utime + stime in clock ticks; the command name in parentheses may hold
# blanks, so the fields are counted after its closing parenthesis.
cpu_ticks() {
  local stat
  stat=$(cat "/proc/$pid/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  set -- $stat
  echo $(( ${12} + ${13} ))
}

ticks_per_second=$(getconf CLK_TCK)
start_ticks=$(cpu_ticks) || { echo "measure_idle_cpu: the program ended" >&2; exit 2; }
start_ns=$(date +%s%N)
sleep "$seconds"
end_ticks=$(cpu_ticks) || { echo "measure_idle_cpu: the program ended while measured" >&2; exit 2; }
end_ns=$(date +%s%N)

read -r percent verdict < <(awk -v t=$((end_ticks - start_ticks)) -v hz="$ticks_per_second" \
  -v ns=$((end_ns - start_ns)) -v limit="$limit_percent" \
  'BEGIN { p = (t / hz) / (ns / 1e9) * 100; printf "%.2f %s\n", p, (p > limit ? "over" : "ok") }')
echo "idle CPU: $percent % of one core over $seconds s ($((end_ticks - start_ticks)) ticks at $ticks_per_second Hz)"
if [[ $verdict == over ]]; then
  echo "measure_idle_cpu: above the limit of $limit_percent %" >&2
  exit 1
fi
exit 0
