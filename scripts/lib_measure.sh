# Helpers shared by the measuring scripts (sourced, not run). They measure a
# running process from outside: CPU time and wake-ups from /proc, the time
# from a key to the screen and the length of a print job from a system call
# trace (strace), and tell which reference programs are there to compare.

# CPU time of process $1 and its threads in nanoseconds.
cpu_ns() {
  local pid=$1 total=0 task run
  for task in /proc/"$pid"/task/*; do
    [[ -r $task/schedstat ]] || continue
    read -r run _ <"$task/schedstat" || continue
    total=$((total + run))
  done
  [[ -d /proc/$pid ]] || return 1
  echo "$total"
}

# Times process $1 and its threads went to sleep (voluntary context
# switches): each is followed by one wake-up.
sleeps() {
  local pid=$1 total=0 task n
  for task in /proc/"$pid"/task/*; do
    n=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$task/status" 2>/dev/null) || continue
    total=$((total + ${n:-0}))
  done
  [[ -d /proc/$pid ]] || return 1
  echo "$total"
}

# idle_figures PID SECONDS: "CPU-percent wake-ups-per-second" over a quiet
# interval of SECONDS.
idle_figures() {
  local pid=$1 seconds=$2 c0 c1 s0 s1 t0 t1
  c0=$(cpu_ns "$pid") || return 1
  s0=$(sleeps "$pid") || return 1
  t0=$(date +%s%N)
  sleep "$seconds"
  c1=$(cpu_ns "$pid") || return 1
  s1=$(sleeps "$pid") || return 1
  t1=$(date +%s%N)
  awk -v c=$((c1 - c0)) -v s=$((s1 - s0)) -v t=$((t1 - t0)) \
    'BEGIN { printf "%.3f %.1f\n", c / t * 100, s / (t / 1e9) }'
}

# have PROGRAM: true when it is installed; otherwise says so once on
# standard error, so that its column reads "missing".
have() {
  command -v "$1" >/dev/null && return 0
  echo "note: $1 is not installed (apt-get install $1): its figures are left out" >&2
  return 1
}

# trace_start PID FILE / trace_stop: a system call trace of PID with
# microsecond time stamps and durations (reads, writes, opens, closes)
# while a key is handled. A call ends at its stamp plus its duration: a read
# that was waiting when the trace began is stamped with the start of the
# trace.
trace_start() {
  strace -qq -f -ttt -T -e trace=read,write,openat,close -e signal=none -o "$2" -p "$1" 2>/dev/null &
  trace_pid=$!
  sleep 0.4
}
trace_stop() {
  sleep "${1:-0.4}"
  kill "$trace_pid" 2>/dev/null
  wait "$trace_pid" 2>/dev/null
  trace_pid=
}

# awk functions for the trace lines: the duration "<0.000123>" at their
# end, and the result before it.
trace_functions='
  function ends(field) { gsub(/[<>]/, "", field); return field + 0 }
  function result_of(line,   r) { r = line; sub(/ +<[0-9.]+>$/, "", r); sub(/.* = /, "", r); sub(/ .*/, "", r); return r }
'

# terminal_fds PID: the file descriptors of PID open on a terminal.
terminal_fds() {
  local fd
  for fd in /proc/"$1"/fd/*; do
    [[ $(readlink "$fd") == /dev/pts/* || $(readlink "$fd") == /dev/tty* ]] && echo -n "${fd##*/} "
  done
}

# key_to_screen FILE FDS: milliseconds from the end of the first read of a
# terminal (one of the descriptors FDS) that brought input to the end of the
# first write to a terminal after it, from a trace written by trace_start;
# "-" when there was none.
key_to_screen() {
  awk -v fds="$2" "$trace_functions"'
    BEGIN { n = split(fds, list, " "); for (i = 1; i <= n; i++) tty[list[i]] = 1 }
    # strace -f lines start with the thread id.
    { sub(/^[0-9]+ +/, "") }
    {
      t = $1 + ends($NF); call = $2
      fd = call; sub(/^[a-z]+\(/, "", fd); sub(/[,)].*/, "", fd)
      result = result_of($0)
      if (!got && call ~ /^read\(/ && (fd in tty) && result + 0 > 0) { got = t; next }
      if (got && call ~ /^write\(/ && (fd in tty) && result + 0 > 0) {
        printf "%.2f\n", (t - got) * 1000; done = 1; exit
      }
    }
    END { if (!done) print "-" }' "$1"
}

# traced COMMAND...: the command line that runs COMMAND under a trace of
# the calls print_job_ms needs (reads, opens, closes) into $work/run.trace;
# only those calls stop the program, so the trace hardly slows it down.
traced() {
  echo "strace -qq -f --seccomp-bpf -ttt -T -e trace=read,openat,close -e signal=none -o '$work/run.trace' $*"
}

# print_job_ms FILE NAME [FROM]: milliseconds from the first read of the
# terminal that brought input (after line FROM of the trace) to the close
# of the file NAME (the print job), from a trace written by trace_start or
# traced; "-" when the job did not end.
print_job_ms() {
  awk -v name="$2" -v from="${3:-0}" "$trace_functions"'
    NR <= from { next }
    { sub(/^[0-9]+ +/, "") }
    {
      t = $1 + ends($NF); call = $2
      fd = call; sub(/^[a-z]+\(/, "", fd); sub(/[,)].*/, "", fd)
      if (!got && call ~ /^read\(/ && fd == 0 && result_of($0) + 0 > 0) { got = t; next }
      if (got && call ~ /^openat\(/ && index($0, name) && result_of($0) ~ /^[0-9]+$/) job = result_of($0)
      if (got && job != "" && call ~ /^close\(/ && fd == job) {
        printf "%.0f\n", (t - got) * 1000; done = 1; exit
      }
    }
    END { if (!done) print "-" }' "$1"
}

# median of the numbers on standard input ("-" entries are skipped).
median() {
  grep -v '^-$' | sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else print v[int((NR + 1) / 2)] }'
}

# under_callgrind COMMAND...: the command line that runs COMMAND under
# callgrind with instrumentation off, its counts going to $work/cg.PID.
under_callgrind() {
  echo "valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file='$work/cg.%p' $*"
}

# instructions_per_key PID SEND COUNT: user-space instructions (callgrind)
# the process PID, started by under_callgrind, executes per key: counting
# is switched on, the command SEND is run COUNT times (a pause after each),
# and counting is switched off again.
instructions_per_key() {
  local pid=$1 send=$2 count=$3 i dump
  callgrind_control -z "$pid" >/dev/null 2>&1 || { echo -; return; }
  callgrind_control -i on "$pid" >/dev/null 2>&1
  for ((i = 0; i < count; i++)); do
    eval "$send"
    sleep 0.4
  done
  callgrind_control -i off "$pid" >/dev/null 2>&1
  callgrind_control -d "$pid" >/dev/null 2>&1
  sleep 0.5
  dump=$(ls -t "$work"/cg."$pid".* 2>/dev/null | head -1)
  [[ -n $dump ]] || { echo -; return; }
  awk -v n="$count" '/^totals:/ { printf "%.0f\n", $2 / n; found = 1 } END { if (!found) print "-" }' "$dump"
}

# make_returns FIXTURE DIR COUNT: COUNT return files DIR/r00000.dat ...,
# varied copies of FIXTURE: wages and sale prices change with the number.
make_returns() {
  awk -v n="$3" -v dir="$2" '
    { line[NR] = $0 }
    END {
      for (i = 0; i < n; i++) {
        file = sprintf("%s/r%05d.dat", dir, i)
        for (k = 1; k <= NR; k++) {
          l = line[k]
          if (l ~ /60,000\.00/) sub(/60,000\.00/, sprintf("%d,%03d.00", 40 + i % 50, i % 1000), l)
          if (l ~ /40,000\.00/) sub(/40,000\.00/, sprintf("%d,%03d.00", 10 + i % 70, (i * 7) % 1000), l)
          print l > file
        }
        close(file)
      }
    }' "$1"
}

# timed OUT COMMAND...: runs COMMAND (a shell command line) under GNU time
# and appends "wall user+system maxrss-KB" to OUT.
# The wall time is taken to the microsecond, GNU time's to 10 ms.
timed() {
  local out=$1 start end
  shift
  start=$(date +%s%N)
  /usr/bin/time -f "%U %S %M" -o "$out.time" bash -c "$*" || true
  end=$(date +%s%N)
  awk -v wall=$((end - start)) '{ printf "%.6f %.4f %s\n", wall / 1e9, $1 + $2, $3 }' "$out.time" >> "$out"
}
# column FILE N: the median of column N of FILE.
column() { awk -v n="$2" '{ print $n }' "$1" | median; }
# ratio A B: A / B with two decimals, "-" when B is not above 0.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
