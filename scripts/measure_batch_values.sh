#!/usr/bin/env bash
# Times `fiscora-forms --values` over many generated returns (default 10,000):
# varied copies of the joint test return, amounts changed in every file.
#   scripts/measure_batch_values.sh [program] [count]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$top/build/fiscora-forms}
count=${2:-10000}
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
start=$(date +%s.%N)
"$program" --values r*.dat > out.txt
end=$(date +%s.%N)
lines=$(wc -l < out.txt)
awk -v s="$start" -v e="$end" -v n="$count" -v l="$lines" \
  'BEGIN { printf "fiscora-forms --values: %d returns, %d lines in %.3f s (%.1f us per return)\n", n, l, e - s, (e - s) * 1e6 / n }'
