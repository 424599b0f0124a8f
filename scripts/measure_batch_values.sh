#!/usr/bin/env bash
# Measures `fiscora-forms --values` over many generated returns (default
# 10,000): varied copies of the joint test return, amounts changed in every
# file.
#   scripts/measure_batch_values.sh [program] [count]
#   COMPARE_WITH=other-fiscora-forms scripts/measure_batch_values.sh ...
#
# Prints, per return:
#   - the time on all processors and on one (taskset -c 0), best of five runs,
#     the listing written to a new file (and on one processor to /dev/null too);
#   - the system calls (strace -c -f), all of them and those on return files,
#     start-up included but spread over the returns;
#   - the share of time spent waiting on kernel locks (perf), all processors;
#   - the user-space instructions (callgrind), start-up left out: the run over
#     CALLGRIND_COUNT returns (default 1,000) less the run over one return;
#   - with COMPARE_WITH naming another build of fiscora-forms: both on one
#     processor, run in turn (best of five each, so that both meet the same
#     load on a shared machine), the ratio of their times, and whether their
#     listings are the same bytes.
# Tools that are not installed are skipped with a note.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$top/build/fiscora-forms}")
count=${2:-10000}
callgrind_count=${CALLGRIND_COUNT:-1000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fixture="$top/tests/fixtures/joint.dat"
awk -v n="$count" -v dir="$work" '
  { line[NR] = $0 }
  END {
    for (i = 0; i < n; i++) {
      file = sprintf("%s/r%05d.dat", dir, i)
      for (k = 1; k <= NR; k++) {
        l = line[k]
        # wages and sale prices vary with the file number
        if (l ~ /60,000\.00/) sub(/60,000\.00/, sprintf("%d,%03d.00", 40 + i % 50, i % 1000), l)
        if (l ~ /40,000\.00/) sub(/40,000\.00/, sprintf("%d,%03d.00", 10 + i % 70, (i * 7) % 1000), l)
        print l > file
      }
      close(file)
    }
  }' "$fixture"

cd "$work"
files=(r*.dat)

# One run of "$@" --values over all returns, in seconds; the listing goes
# to a new file, or where $output names.
run_time() {
  local start end
  rm -f out.txt  # a fresh file each time, as the first run has: no truncation timed
  start=$(date +%s.%N)
  "$@" --values "${files[@]}" > "${output:-out.txt}"
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.6f", e - s }'
}
# The smaller of two times.
smaller() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a < b) ? a : b }'; }

# The best of five runs of "$@" "$program" over all returns, in seconds.
best_time() {
  local best=""
  for _ in 1 2 3 4 5; do best=$(smaller "$(run_time "$@" "$program")" "$best"); done
  echo "$best"
}

lines=$(("$program" --values "${files[@]}" || true) | wc -l)
echo "fiscora-forms --values: $count returns, $lines lines ($program)"
all=$(best_time env)
awk -v t="$all" -v n="$count" 'BEGIN { printf "  all processors: %.3f s, %.1f us per return\n", t, t * 1e6 / n }'
if command -v taskset > /dev/null; then
  one=$(best_time taskset -c 0)
  awk -v t="$one" -v n="$count" 'BEGIN { printf "  one processor (taskset -c 0): %.3f s, %.1f us per return\n", t, t * 1e6 / n }'
  one=$(output=/dev/null best_time taskset -c 0)
  awk -v t="$one" -v n="$count" \
    'BEGIN { printf "  one processor, listing to /dev/null: %.3f s, %.1f us per return\n", t, t * 1e6 / n }'
else
  echo "  one processor: taskset not installed"
fi

if [[ -n ${COMPARE_WITH:-} ]]; then
  other=$(realpath "$COMPARE_WITH")
  pin=()
  if command -v taskset > /dev/null; then pin=(taskset -c 0); fi
  mine="" theirs=""
  for _ in 1 2 3 4 5; do
    mine=$(smaller "$(run_time "${pin[@]}" "$program")" "$mine")
    theirs=$(smaller "$(run_time "${pin[@]}" "$other")" "$theirs")
  done
  awk -v a="$mine" -v b="$theirs" -v n="$count" -v p="${pin[*]:-all processors}" 'BEGIN {
    printf "  in turn with %s (%s): %.1f us per return against %.1f us, %.2f times as fast\n",
      ENVIRON["COMPARE_WITH"], p, a * 1e6 / n, b * 1e6 / n, b / a }'
  same=$(cmp -s <("$program" --values "${files[@]}" 2> /dev/null) <("$other" --values "${files[@]}" 2> /dev/null) &&
    echo "the same bytes" || echo "DIFFERENT")
  echo "  listings of both: $same"
fi

if command -v strace > /dev/null; then
  strace -f -c -o strace.txt "$program" --values "${files[@]}" > /dev/null
  # The summary table: calls in column 4 and the name last (errors, when
  # shown, make the line one column longer).
  awk -v n="$count" '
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
# of processor samples in the kernel's spin lock slow path.
if command -v perf > /dev/null && perf record -e cpu-clock -F 10000 -g -o perf.data -- \
    "$program" --values "${files[@]}" > /dev/null 2> /dev/null; then
  share=$(perf report -i perf.data --stdio --no-children --sort sym 2> /dev/null |
    awk '/queued_spin_lock_slowpath/ { gsub("%", "", $1); s += $1 } END { printf "%.2f", s }')
  echo "  kernel lock waits (perf): ${share}% of the samples in the spin lock slow path"
else
  echo "  kernel lock waits: perf not usable here"
fi

if command -v valgrind > /dev/null; then
  instructions() {
    valgrind --tool=callgrind --callgrind-out-file=callgrind.out "$program" --values "$@" > /dev/null 2> /dev/null
    awk '/^(summary|totals):/ { print $2; exit }' callgrind.out
  }
  many=$(instructions "${files[@]:0:$callgrind_count}")
  one=$(instructions "${files[0]}")
  awk -v a="$many" -v b="$one" -v n="$callgrind_count" \
    'BEGIN { printf "  instructions (callgrind): %.0f per return; start-up and one return %.0f\n", (a - b) / (n - 1), b }'
else
  echo "  instructions: valgrind not installed"
fi
