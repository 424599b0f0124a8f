#!/usr/bin/env bash
# Measures what loading the programs costs, beside less, in one run:
#   - `fiscora --version` and `fiscora-forms --version` against
#     `less --version` (the time to load a small terminal program): the
#     median of RUNS (default 5) paired rounds of LOOPS (default 200) starts
#     each, as a ratio (goal <= 1.5x);
#   - the shared libraries each program maps (from the loader's own list,
#     LD_TRACE_LOADED_OBJECTS) and the size of their files, and whether the
#     PDF chain (cairo, fontconfig, freetype, pixman, X) is among them:
#     only fiscora-forms --pdf may load it, when it makes a PDF.
#   scripts/measure_startup.sh [build directory]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/lib_measure.sh"
build=$(realpath "${1:-$top/build}")
runs=${RUNS:-5}
loops=${LOOPS:-200}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
have less >/dev/null || exit 2

# round PROGRAM ARGS...: microseconds per start over LOOPS starts.
round() {
  local start end
  start=$(date +%s%N)
  for ((i = 0; i < loops; i++)); do "$@" > /dev/null 2>&1 || true; done
  end=$(date +%s%N)
  echo $(((end - start) / 1000 / loops))
}

for ((r = 0; r < runs; r++)); do
  round less --version >> "$work/less"
  round "$build/fiscora" --version >> "$work/fiscora"
  round "$build/fiscora-forms" --version >> "$work/forms"
done
less_us=$(median < "$work/less")
echo "start-up: medians of $runs paired rounds of $loops starts ($build)"
for name in fiscora fiscora-forms; do
  file=$work/${name#fiscora-}
  [[ $name == fiscora ]] && file=$work/fiscora
  us=$(median < "$file")
  echo "  $name --version: $us us against less --version $less_us us: $(ratio "$us" "$less_us")x (goal <= 1.5x)"
done

# The libraries a program maps at start-up, as the dynamic loader lists
# them, and the bytes of their files.
libraries() {
  LD_TRACE_LOADED_OBJECTS=1 "$1" 2>/dev/null | awk '$3 ~ /^\// { print $3 } $1 ~ /^\// { print $1 }' | sort -u
}
for program in "$build/fiscora" "$build/fiscora-forms" "$(command -v less)"; do
  libs=$(libraries "$program")
  count=$(grep -c . <<<"$libs" || true)
  bytes=$(xargs -r stat -L -c %s <<<"$libs" | awk '{ s += $1 } END { printf "%.1f", s / 1048576 }')
  pdf=$(grep -cE 'libcairo|libfontconfig|libfreetype|libpixman|libX11|libxcb' <<<"$libs" || true)
  echo "  $(basename "$program"): $count libraries, $bytes MB of files; of the PDF chain: $pdf"
done
