#!/usr/bin/env bash
# Measures the printouts of fiscora-forms beside their anchors, in one run,
# as ratios of medians of paired runs (RUNS, default 5: the program and its
# anchor in turn, so that both meet the same load on a shared machine):
#   - the text printout of COUNT returns (default 1,000) written to a new
#     file, against cat copying the same bytes to a new file (goal <= 3x);
#   - --pdf of PDF_COUNT returns (default 200), per page, against a minimal
#     cairo program (scripts/pdf_anchor.c, built here) that sets the same
#     printout with one call per line (goal <= 1.5x); and whether
#     pdftotext finds the same words in both.
#   scripts/measure_batch_printout.sh [program] [count]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/lib_measure.sh"
program=$(realpath "${1:-$top/build/fiscora-forms}")
count=${2:-1000}
pdf_count=${PDF_COUNT:-200}
runs=${RUNS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[[ -x /usr/bin/time ]] || { echo "measure_batch_printout: GNU time (/usr/bin/time, Debian: time) is needed" >&2; exit 2; }

make_returns "$top/tests/fixtures/joint.dat" "$work" "$count"
cd "$work"
ls r*.dat > names.txt
head -n "$pdf_count" names.txt > pdf_names.txt
"$program" --files-from names.txt > printout.txt
"$program" --files-from pdf_names.txt > pdf_printout.txt
pages=$(tr -cd '\f' < pdf_printout.txt | wc -c)

anchor=""
if command -v cc > /dev/null && pkg-config --exists cairo 2> /dev/null; then
  # shellcheck disable=SC2046
  cc -O2 "$top/scripts/pdf_anchor.c" $(pkg-config --cflags --libs cairo) -o pdf_anchor && anchor=./pdf_anchor
else
  echo "note: cc or cairo's development files are missing (apt-get install gcc libcairo2-dev): no PDF anchor" >&2
fi

for ((r = 0; r < runs; r++)); do
  rm -f text.txt copy.txt
  timed text.txt.times "'$program' --files-from names.txt > text.txt"
  timed cat.txt.times "cat printout.txt > copy.txt"
  timed pdf.times "'$program' --pdf out.pdf --files-from pdf_names.txt"
  [[ -n $anchor ]] && timed anchor.times "$anchor anchor.pdf < pdf_printout.txt"
done

bytes=$(stat -c %s printout.txt)
text=$(column text.txt.times 1) copy=$(column cat.txt.times 1)
echo "fiscora-forms printouts: medians of $runs paired runs ($program)"
echo "  text printout, $count returns ($((bytes / 1000000)) MB): $text s against cat of its bytes $copy s:" \
  "$(ratio "$text" "$copy")x (goal <= 3x)"
pdf=$(column pdf.times 1)
per_page() { awk -v t="$1" -v p="$pages" 'BEGIN { printf "%.3f", t * 1000 / p }'; }
if [[ -n $anchor ]]; then
  drawn=$(column anchor.times 1)
  echo "  --pdf, $pdf_count returns, $pages pages: $(per_page "$pdf") ms a page against the cairo program" \
    "$(per_page "$drawn") ms: $(ratio "$pdf" "$drawn")x (goal <= 1.5x)"
  if command -v pdftotext > /dev/null; then
    same=$(cmp -s <(pdftotext out.pdf - | tr -s ' \n') <(pdftotext anchor.pdf - | tr -s ' \n') &&
      echo "the same words" || echo "DIFFERENT words")
    echo "  pdftotext over both: $same"
  fi
else
  echo "  --pdf, $pdf_count returns, $pages pages: $(per_page "$pdf") ms a page (no anchor)"
fi
