# Shared by scripts/run_fuzzers.sh and scripts/fuzz_campaign.sh; source it.
#
# Two builds of the fuzz targets (clang, libFuzzer), both at the project's
# optimisation:
#   $FUZZ_FAST_DIR  (default build-fuzz-fast) coverage only, for finding inputs
#   $FUZZ_SAN_DIR   (default build-fuzz)      AddressSanitizer and
#                   UndefinedBehaviorSanitizer, for replaying what was found
# Working corpora and artifacts live in the fast build directory; the seeds
# kept in the repository are fuzz/corpus/<target>.

fuzz_top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
FUZZ_FAST_DIR=${FUZZ_FAST_DIR:-$fuzz_top/build-fuzz-fast}
FUZZ_SAN_DIR=${FUZZ_SAN_DIR:-$fuzz_top/build-fuzz}
fuzz_all_targets=()
for source in "$fuzz_top"/fuzz/*_fuzz.cpp; do
  name=$(basename "$source" _fuzz.cpp)
  fuzz_all_targets+=("$name")
done

# fuzz_build JOBS: configures and builds both kinds of targets.
fuzz_build() {
  local jobs=$1
  if ! command -v clang++ >/dev/null; then
    echo "fuzz: clang++ is needed (apt-get install clang)" >&2
    exit 2
  fi
  cmake -S "$fuzz_top/fuzz" -B "$FUZZ_FAST_DIR" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DFISCORA_FUZZ_SANITIZE=OFF >/dev/null
  cmake -S "$fuzz_top/fuzz" -B "$FUZZ_SAN_DIR" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DFISCORA_FUZZ_SANITIZE=ON >/dev/null
  cmake --build "$FUZZ_FAST_DIR" -j "$jobs" >/dev/null
  cmake --build "$FUZZ_SAN_DIR" -j "$jobs" >/dev/null
}

# The longest input worth trying per target: a template as long as the
# reader takes (310 slots of 80 bytes) and its header bytes; a definition
# file of twelve pages; a few kilobytes of return data or terminal bytes.
fuzz_max_len() {
  case $1 in
    template) echo 25100 ;;
    definition_loader) echo 20000 ;;
    input_decoder) echo 1024 ;;
    *) echo 8192 ;;
  esac
}

# fuzz_corpus TARGET: the working corpus, filled from the repository's seeds
# (and, for the loader, the delivered section definition files led by the
# byte that picks their section). Prints its directory.
fuzz_corpus() {
  local target=$1 dir="$FUZZ_FAST_DIR/corpus/$1"
  mkdir -p "$dir"
  if [[ -d "$fuzz_top/fuzz/corpus/$target" ]]; then
    cp -n "$fuzz_top/fuzz/corpus/$target/"* "$dir/" 2>/dev/null || true
  fi
  if [[ $target == definition_loader ]]; then
    local section=0 name
    for name in pform iform cform dform tform; do
      if [[ -f "$fuzz_top/data/$name.tmp" && ! -f "$dir/$name" ]]; then
        { printf "\\x$(printf %02x $section)"; cat "$fuzz_top/data/$name.tmp"; } >"$dir/$name"
      fi
      section=$((section + 1))
    done
  fi
  echo "$dir"
}

# fuzz_options TARGET: the options every run of a target takes.
fuzz_options() {
  local target=$1 options=(-max_len="$(fuzz_max_len "$target")" -timeout=10 -print_final_stats=1)
  [[ -f "$fuzz_top/fuzz/$target.dict" ]] && options+=(-dict="$fuzz_top/fuzz/$target.dict")
  echo "${options[@]}"
}

# fuzz_findings TARGET: the inputs kept for the target's crashes, broken
# checks, timeouts and memory blow-ups.
fuzz_findings() {
  find "$FUZZ_FAST_DIR/artifacts" -maxdepth 1 -type f -name "$1-*" 2>/dev/null | wc -l
}

# fuzz_coverage TARGET CORPUS: "cov N ft M inputs K" of the fast build over
# the corpus (coverage counters of the code under test, and features).
fuzz_coverage() {
  local line
  line=$("$FUZZ_FAST_DIR/fuzz_$1" $(fuzz_options "$1") -runs=0 "$2" 2>&1 | grep -m1 -E 'INITED|DONE' || true)
  local cov ft corp
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$line")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$line")
  corp=$(sed -n 's/.* corp: \([0-9]*\).*/\1/p' <<<"$line")
  echo "cov ${cov:-?} ft ${ft:-?} inputs ${corp:-?}"
}

# fuzz_replay TARGET CORPUS LOG: runs every input of the corpus once under
# the sanitizers; non-zero when one of them fails (the report is in LOG and
# the input kept among the artifacts).
fuzz_replay() {
  local target=$1 corpus=$2 log=$3
  mkdir -p "$FUZZ_FAST_DIR/artifacts"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$FUZZ_SAN_DIR/fuzz_$target" $(fuzz_options "$target") -runs=0 \
    -artifact_prefix="$FUZZ_FAST_DIR/artifacts/$target-sanitized-" "$corpus" >"$log" 2>&1
}

# fuzz_sum_executions LOG...: the executions the runs logged.
fuzz_sum_executions() {
  cat "$@" 2>/dev/null | sed -n 's/^stat::number_of_executed_units: *//p' | awk '{s += $1} END {print s + 0}'
}
