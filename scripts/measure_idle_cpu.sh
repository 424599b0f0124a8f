#!/usr/bin/env bash
# Measures what the program costs while it sits idle at its main menu,
# beside vim and less idle in the same tmux server: starts each in a
# detached 80x25 tmux session (in a scratch directory, with a copy of
# form.pak when one is found), waits for it to settle, then takes its CPU
# time and its wake-ups (voluntary context switches) from /proc over a
# quiet interval.
#
# Usage: scripts/measure_idle_cpu.sh [program] [seconds]
#   program  default build/fiscora
#   seconds  default 10
# Goals: at most 2 wake-ups a second and 0.05 % of one core. Exits 1 when a
# goal is missed, 2 when it cannot measure.
set -u

top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/lib_measure.sh"
program=${1:-build/fiscora}
seconds=${2:-10}
wake_goal=2
cpu_goal=0.05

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
t() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
  t kill-server >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

for pak in "$(dirname "$program")/form.pak" ./form.pak; do
  if [[ -f $pak ]]; then
    cp "$pak" "$work/"
    break
  fi
done
cp "$top/README.md" "$work/text.txt"

# A private tmux server, so that nothing else in tmux is touched.
start() { t new-session -d -s "$1" -x 80 -y 25 -c "$work" "exec env LANG=C.UTF-8 TERM=tmux-256color $2"; }
start prog "'$program'"
have vim && start vim "vim --clean -n -i NONE text.txt"
have less && start less "env LESS= LESSHISTFILE=- less text.txt"
sleep 1.5

pid=$(t display-message -p -t prog '#{pane_pid}' 2>/dev/null)
if [[ -z $pid || ! -r /proc/$pid/stat ]]; then
  echo "measure_idle_cpu: the program did not stay running" >&2
  exit 2
fi

# The three side by side over the same interval.
results=$work/results
for session in prog vim less; do
  p=$(t display-message -p -t $session '#{pane_pid}' 2>/dev/null) || continue
  (idle_figures "$p" "$seconds" >"$results.$session") &
done
wait
figure() { [[ -s $results.$1 ]] && awk -v k="$2" '{ print $k }' "$results.$1" || echo -; }

printf '%-28s %12s %12s %12s\n' "idle at the main menu" "fiscora" "vim" "less"
printf '%-28s %12s %12s %12s   goal <= %s\n' "wake-ups per second" \
  "$(figure prog 2)" "$(figure vim 2)" "$(figure less 2)" $wake_goal
printf '%-28s %12s %12s %12s   goal <= %s\n' "CPU, % of one core" \
  "$(figure prog 1)" "$(figure vim 1)" "$(figure less 1)" $cpu_goal
echo "(over $seconds s)"
[[ -s $results.prog ]] || { echo "measure_idle_cpu: the program ended while measured" >&2; exit 2; }
awk -v w="$(figure prog 2)" -v c="$(figure prog 1)" -v wg=$wake_goal -v cg=$cpu_goal \
  'BEGIN { exit (w <= wg && c <= cg) ? 0 : 1 }'
