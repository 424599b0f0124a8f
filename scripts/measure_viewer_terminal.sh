#!/usr/bin/env bash
# Measures the form viewer on a real terminal (tmux):
#   1. bytes sent to the terminal for one Down-arrow scroll of Form 1040
#      (the program's output logged with tmux pipe-pane), averaged over
#      several scrolls;
#   2. CPU use while idle in the viewer (CPU time from /proc over a quiet
#      interval).
# Usage: scripts/measure_viewer_terminal.sh [program] [seconds]
#   program  default build/fiscora (form.pak is taken from its directory)
# Goals: at most 1,536 bytes per scroll, at most 0.3 % of one core idle.
# Exits 1 when a goal is missed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$top/build/fiscora}
seconds=${2:-10}
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
work=$(mktemp -d)
socket="fiscora-viewer-$$"
t() { tmux -L "$socket" -f /dev/null "$@"; }
trap 't kill-server >/dev/null 2>&1 || true; sleep 0.3; [ -n "${KEEP_LOG:-}" ] && cp "$work/out.log" "$KEEP_LOG"; rm -rf "$work"' EXIT
cp "$(dirname "$program")/form.pak" "$work/"
cp "$top/tests/fixtures/joint.dat" "$work/"

t new-session -d -s m -x 80 -y 25 -e LANG=C.UTF-8 -e TERM=tmux-256color "cd '$work' && exec '$program'"
wait_for() {
  for _ in $(seq 200); do t capture-pane -p -t m | grep -qF -- "$1" && return 0; sleep 0.05; done
  echo "measure_viewer_terminal: '$1' did not appear" >&2
  exit 2
}
wait_for "Make a selection"
t send-keys -t m f
wait_for "existing data file"
t send-keys -t m y
wait_for "Enter [path]"
t send-keys -t m joint Enter
wait_for "<F1> to print"
sleep 0.5

scrolls=10
t pipe-pane -t m -o "cat >> '$work/out.log'"
sleep 0.2
for _ in $(seq $scrolls); do
  t send-keys -t m Down
  sleep 0.15
done
sleep 0.3
t pipe-pane -t m
bytes=$(stat -c %s "$work/out.log")
per_scroll=$((bytes / scrolls))

pid=$(t display-message -p -t m '#{pane_pid}')
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
sleep 1
before=$(ticks)
sleep "$seconds"
after=$(ticks)
cpu=$(awk -v a="$before" -v b="$after" -v s="$seconds" -v hz="$hz" 'BEGIN { printf "%.2f", (b - a) * 100 / hz / s }')

echo "bytes per Down-arrow scroll: $per_scroll (goal <= 1536; $bytes bytes for $scrolls scrolls)"
echo "CPU idle in the viewer: $cpu % of one core over $seconds s (goal <= 0.3 %)"
awk -v b="$per_scroll" -v c="$cpu" 'BEGIN { exit (b <= 1536 && c <= 0.3) ? 0 : 1 }'
