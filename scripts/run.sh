#!/usr/bin/env bash
# Builds FISCORA 92 and starts it in the build directory, which holds form.pak.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/ensure_packages.sh"
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build" -j "$(nproc)" --target fiscora form.pak >/dev/null
cd "$top/build"
exec ./fiscora
