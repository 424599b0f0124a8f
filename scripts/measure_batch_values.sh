#!/usr/bin/env bash
# Measures `fiscora-forms --values` over many generated returns (default
# 100,000: 10,000 varied copies of the joint test return, amounts changed in
# every file, hard-linked into ten directories) and shows each figure beside
# its anchor as a ratio, in one run:
#   - all processors against one (taskset -c 0), and the same returns in as
#     many shards as processors, each shard a process of its own on its own
#     processor (the scaling of work that shares nothing);
#   - processor time (user + system) per return: one file each, a stream on
#     standard input, and the floor of opening, reading and closing the
#     files (cat over the same names);
#   - the names passed through argv by xargs against a name list
#     (--files-from);
#   - the peak memory (maximum resident set), the listing to a pipe and to
#     a file, against the goal of 8 MB.
# Every figure is the median of RUNS (default 5) paired runs: the program and
# its anchor in turn, so that both meet the same load on a shared machine.
# Then, for the first 10,000 returns: the system calls (strace -c -f), the
# share of kernel lock waits (perf) and the user-space instructions
# (callgrind, CALLGRIND_COUNT returns, default 1,000, less one).
#   scripts/measure_batch_values.sh [program] [count]
#   COMPARE_WITH=other-fiscora-forms scripts/measure_batch_values.sh ...
# With COMPARE_WITH naming another build of fiscora-forms: both on one
# processor in turn, their ratio, and whether their listings are the same
# bytes (the names go through xargs, which any build takes).
# Tools that are not installed are skipped with a note.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/lib_measure.sh"
program=$(realpath "${1:-$top/build/fiscora-forms}")
count=${2:-100000}
runs=${RUNS:-5}
callgrind_count=${CALLGRIND_COUNT:-1000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

timer=/usr/bin/time
[[ -x $timer ]] || { echo "measure_batch_values: GNU time ($timer, Debian: time) is needed" >&2; exit 2; }

fixture="$top/tests/fixtures/joint.dat"
distinct=$((count < 10000 ? count : 10000))
mkdir "$work/d0"
make_returns "$fixture" "$work/d0" "$distinct"
for ((d = 1; d * distinct < count; d++)); do
  mkdir "$work/d$d"
  ln "$work"/d0/*.dat "$work/d$d/"
done

cd "$work"
find d* -name '*.dat' | sort | head -n "$count" > names.txt
xargs -a names.txt cat > stream.txt
processors=$(nproc)  # those this process may run on

# The shards: one name list per processor, each run on its own processor.
cpus=$(taskset -pc $$ 2>/dev/null | sed 's/.*: //' | tr ',' '\n' |
  awk -F- '{ if (NF == 2) for (i = $1; i <= $2; i++) print i; else print $1 }')
split -n "l/$processors" -d names.txt shard.
shard_command=""
i=0
for cpu in $cpus; do
  list=$(printf 'shard.%02d' "$i")
  [[ -f $list ]] || break
  shard_command+="taskset -c $cpu '$program' --values --files-from $list > /dev/null & "
  i=$((i + 1))
done
shard_command+="wait"

lines=$("$program" --values --files-from names.txt | wc -l)
echo "fiscora-forms --values: $count returns, $lines lines, $processors processors, medians of $runs paired runs ($program)"
# Processor time the host gave to others while this machine's processors
# wanted to run (steal, from /proc/stat; 0 outside a virtual machine): on
# a shared host it slows every figure, the threads of one run most.
cpu_ticks() { awk '/^cpu / { print $2 + $3 + $4 + $5 + $6 + $7 + $8, $9 }' /proc/stat; }
read -r busy0 steal0 < <(cpu_ticks)
for ((r = 0; r < runs; r++)); do
  timed all.txt "'$program' --values --files-from names.txt > /dev/null"
  timed one.txt "taskset -c 0 '$program' --values --files-from names.txt > /dev/null"
  timed shards.txt "$shard_command"
  timed files_cpu.txt "taskset -c 0 '$program' --values --files-from names.txt > /dev/null"
  timed stream_cpu.txt "taskset -c 0 '$program' --values - < stream.txt > /dev/null"
  timed floor_cpu.txt "taskset -c 0 xargs -a names.txt cat > /dev/null"
  timed xargs.txt "xargs -a names.txt '$program' --values > out.txt"
  timed list.txt "'$program' --values --files-from names.txt > out.txt"
  $timer -f "%M" -o rss.txt "$program" --values --files-from names.txt | cat > /dev/null
  cat rss.txt >> pipe_rss.txt
  $timer -f "%M" -o rss.txt "$program" --values --files-from names.txt > out.txt
  cat rss.txt >> file_rss.txt
  $timer -f "%M" -o rss.txt "$program" --values - < stream.txt | cat > /dev/null
  cat rss.txt >> stream_rss.txt
done

read -r busy1 steal1 < <(cpu_ticks)
awk -v b=$((busy1 - busy0)) -v s=$((steal1 - steal0)) 'BEGIN {
  printf "  stolen by the host (steal) while measuring: %.1f%% of all processor time\n", (b + s > 0 ? s * 100 / (b + s) : 0) }'
all=$(column all.txt 1) one=$(column one.txt 1) shards=$(column shards.txt 1)
echo "  all processors against one: $(ratio "$one" "$all")x (wall $all s against $one s);" \
  "anchor, $processors shards in processes of their own: $(ratio "$one" "$shards")x ($shards s);" \
  "ours/anchor $(ratio "$(ratio "$one" "$all")" "$(ratio "$one" "$shards")"); goal >= 8x"
files=$(column files_cpu.txt 2) stream=$(column stream_cpu.txt 2) floor=$(column floor_cpu.txt 2)
per() { awk -v t="$1" -v n="$count" 'BEGIN { printf "%.2f", t * 1e6 / n }'; }
echo "  processor time per return: one file each $(per "$files") us, the stream $(per "$stream") us" \
  "(stream/files $(ratio "$stream" "$files"), goal <= 0.5); anchor, open/read/close by cat: $(per "$floor") us" \
  "(files/anchor $(ratio "$files" "$floor"))"
xargs_wall=$(column xargs.txt 1) list_wall=$(column list.txt 1)
echo "  names through argv (xargs): $xargs_wall s against a name list (--files-from) $list_wall s:" \
  "$(ratio "$xargs_wall" "$list_wall")x"
pipe=$(median < pipe_rss.txt) file=$(median < file_rss.txt) stream_rss=$(median < stream_rss.txt)
mb() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
echo "  peak memory: $(mb "$pipe") MB to a pipe, $(mb "$file") MB to a file, $(mb "$stream_rss") MB from a stream;" \
  "goal 8 MB: $(ratio "$(mb "$pipe")" 8), $(ratio "$(mb "$file")" 8), $(ratio "$(mb "$stream_rss")" 8)"

# The details over at most 10,000 returns.
head -n 10000 names.txt > detail.txt
detail_count=$(wc -l < detail.txt)

if [[ -n ${COMPARE_WITH:-} ]]; then
  other=$(realpath "$COMPARE_WITH")
  for ((r = 0; r < runs; r++)); do
    timed mine.txt "taskset -c 0 xargs -a detail.txt '$program' --values > out.txt"
    timed theirs.txt "taskset -c 0 xargs -a detail.txt '$other' --values > out.txt"
  done
  mine=$(column mine.txt 1) theirs=$(column theirs.txt 1)
  echo "  in turn with $COMPARE_WITH (one processor, $detail_count returns): $(per "$mine") against" \
    "$(per "$theirs") us per return (both over $count), $(ratio "$theirs" "$mine") times as fast"
  same=$(cmp -s <(xargs -a detail.txt "$program" --values 2> /dev/null) \
    <(xargs -a detail.txt "$other" --values 2> /dev/null) && echo "the same bytes" || echo "DIFFERENT")
  echo "  listings of both: $same"
fi

if command -v strace > /dev/null; then
  strace -f -c -o strace.txt "$program" --values --files-from detail.txt > /dev/null
  # The summary table: calls in column 4 and the name last (errors, when
  # shown, make the line one column longer).
  awk -v n="$detail_count" '
    $1 ~ /^[0-9.]+$/ && NF >= 5 && $NF != "total" {
      calls = $4; name = $NF; total += calls; by[name] += calls
    }
    END {
      printf "  system calls: %.2f per return in all", total / n
      split("openat open fstat newfstatat statx read close", names, " ")
      for (i = 1; i in names; i++) if (by[names[i]] > 0) printf ", %s %.2f", names[i], by[names[i]] / n
      printf "\n"
      printf "  lock waits (futex): %d in all\n", by["futex"]
    }' strace.txt
else
  echo "  system calls: strace not installed"
fi

# Threads waiting for one another on a kernel lock, such as the lock of a
# descriptor table that several threads open and close files in: the share
# of processor samples in the kernel's spin lock slow path, and in futex
# wake-ups.
if command -v perf > /dev/null && perf record -e cpu-clock -F 10000 -g -o perf.data -- \
    "$program" --values --files-from detail.txt > /dev/null 2> /dev/null; then
  report=$(perf report -i perf.data --stdio --no-children --sort sym 2> /dev/null)
  share=$(awk '/queued_spin_lock_slowpath/ { gsub("%", "", $1); s += $1 } END { printf "%.2f", s }' <<<"$report")
  futex=$(awk '/futex/ { gsub("%", "", $1); s += $1 } END { printf "%.2f", s }' <<<"$report")
  echo "  kernel lock waits (perf): ${share}% of the samples in the spin lock slow path, ${futex}% in futex calls"
else
  echo "  kernel lock waits: perf not usable here"
fi

if command -v valgrind > /dev/null; then
  instructions() {
    valgrind --tool=callgrind --callgrind-out-file=callgrind.out "$program" --values "$@" > /dev/null 2> /dev/null
    awk '/^(summary|totals):/ { print $2; exit }' callgrind.out
  }
  head -n "$callgrind_count" names.txt > callgrind_names.txt
  many=$(instructions --files-from callgrind_names.txt)
  one=$(instructions "$(head -n 1 names.txt)")
  awk -v a="$many" -v b="$one" -v n="$callgrind_count" \
    'BEGIN { printf "  instructions (callgrind): %.0f per return; start-up and one return %.0f\n", (a - b) / (n - 1), b }'
else
  echo "  instructions: valgrind not installed"
fi
