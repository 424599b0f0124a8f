#!/usr/bin/env bash
# Builds FISCORA 92 (the program, fiscora-forms and the form package) into
# build/ of this repository and starts the program in the directory this
# script is called from: the returns you save land there, never among the
# build output. The program finds form.pak beside its executable. The
# manual pages and the package's documents are built too, so that
# `cmake --install build` works after it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build"
"$top/scripts/ensure_packages.sh"

log="$build/run-build.log"
mkdir -p "$build"
echo "Building FISCORA 92 in $build ..."
if ! { cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo &&
       cmake --build "$build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" \
         --target fiscora fiscora-forms fiscora_form_pak fiscora_dist_files; } >"$log" 2>&1; then
  tail -n 30 "$log" >&2
  echo "run.sh: the build failed; the whole output is in $log" >&2
  exit 1
fi
exec "$build/fiscora" "$@"
