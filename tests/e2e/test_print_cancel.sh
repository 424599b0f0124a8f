#!/usr/bin/env bash
# A print command that never ends does not hold the program: Escape cancels
# the job (the command's whole process group ends), the right button too,
# and SIGTERM during a job ends the job and the program within a second,
# with the entries in the recovery file.
source "$(dirname "$0")/tmux_session.sh"
pids=$(mktemp -d /tmp/fiscora-e2e-pids.XXXXXX)
# The command line records its shell's id, which leads its process group.
e2e_start "$1" 80 25 "FISCORA_PRINTER=|echo \$\$ >>$pids/pids; sleep 40"
trap 'e2e_cleanup; for p in $(cat "$pids/pids" 2>/dev/null); do kill -KILL -- "-$p" 2>/dev/null || true; done; rm -rf "$pids"; true' EXIT

# group_gone PGID: no live process is left in that process group.
group_gone() {
  local i
  for ((i = 0; i < 100; i++)); do
    ps -eo pgid=,stat= | awk -v g="$1" '$1 == g && $2 !~ /^Z/ { found = 1 } END { exit !found }' || return 0
    sleep 0.05
  done
  return 1
}
# last_job: the process group of the newest print command, once it ran.
last_job() {
  local i
  for ((i = 0; i < 100; i++)); do
    [ -s "$pids/pids" ] && [ "$(wc -l <"$pids/pids")" -ge "$1" ] && { sed -n "${1}p" "$pids/pids"; return 0; }
    sleep 0.05
  done
  e2e_fail "print command $1 did not start"
}

e2e_new_return
e2e_keys John Enter
e2e_wait_for "<F1> to print"

# Escape while the command holds the job.
e2e_keys F1
job=$(last_job 1)
e2e_wait_for " *** Printing *** "
e2e_keys Escape
e2e_wait_for " *** Print job cancelled *** " 5
group_gone "$job" || e2e_fail "the print command's group is still running"
e2e_keys Right
e2e_wait_for "<ARROWS>, <ENTER> next field, any other key edits, <F1> to print"

# The right button does the same. Its press is spent on the job: neither
# it nor its release later is a click (Escape's next page) or the key that
# ends the message.
e2e_keys F1
job=$(last_job 2)
e2e_wait_for " *** Printing *** "
e2e_bytes '\e[<2;40;12M'
e2e_wait_for " *** Print job cancelled *** " 5
group_gone "$job" || e2e_fail "the print command's group is still running after the right button"
sleep 0.3
e2e_bytes '\e[<2;40;12m'
sleep 0.3
e2e_screen | grep -qF " *** Print job cancelled *** " || e2e_fail "the button that cancelled ended the message"
e2e_screen | grep -qF "Tax Return 1992 - Label" || e2e_fail "the button that cancelled turned the page"
e2e_keys Right
e2e_wait_for "<F1> to print"

# SIGTERM during a job: the job and the program end within a second.
e2e_keys F1
job=$(last_job 3)
e2e_wait_for " *** Printing *** "
program=$(pgrep -P "$(e2e_pane '#{pane_pid}')" -x fiscora) || e2e_fail "no fiscora process"
start=$(date +%s%N)
kill -TERM "$program"
for _ in $(seq 40); do kill -0 "$program" 2>/dev/null || break; sleep 0.025; done
took=$((($(date +%s%N) - start) / 1000000))
kill -0 "$program" 2>/dev/null && e2e_fail "the program still runs 1 s after SIGTERM"
[ "$took" -le 1000 ] || e2e_fail "the program took $took ms to end"
e2e_wait_for "EXITED 143"
group_gone "$job" || e2e_fail "the print command outlived the program"
[ -f "$E2E_DIR/fiscora-recovered.dat" ] || e2e_fail "no recovery file: $(ls "$E2E_DIR")"
grep -q "John" "$E2E_DIR/fiscora-recovered.dat" || e2e_fail "the entry is not in the recovery file"
[ "$(e2e_pane '#{alternate_on}')" == 0 ] || e2e_fail "still on the alternate screen"
echo "print cancel: ok"
