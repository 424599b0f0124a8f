#!/usr/bin/env bash
# Builds everything and runs every test: the unit and end-to-end tests, the
# unit tests once more built with AddressSanitizer and
# UndefinedBehaviorSanitizer, and the fuzz targets for a short time.
#
# Run as root, the sanitizer build and its unit tests are made and run as
# an unprivileged user (FISCORA_TEST_USER, else nobody, else a user made for
# the run) in a copy of the tree, so that a test that only passes as root
# cannot hide.
#
# Everything the tests start carries FISCORA_SUITE_RUN in its environment
# and makes its temporary files under a TMPDIR (and its tmux sockets under
# a TMUX_TMPDIR) of the run's own; at the end, whatever the result, the run
# fails if one of those processes is still there or a file is left in
# those directories.
#
# FISCORA_TEST_JOBS sets the number of parallel jobs (default: every
# processor).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=${FISCORA_TEST_JOBS:-$(nproc)}
"$top/scripts/ensure_packages.sh"

suite=$(mktemp -d "${TMPDIR:-/tmp}/fiscora-suite.XXXXXX")
# Like /tmp: a test run as root may hand a directory of its own to another user.
chmod 755 "$suite"
mkdir -m 1777 "$suite/tmp" "$suite/tmux"
export FISCORA_SUITE_RUN=${suite##*/}
export TMPDIR="$suite/tmp"
# The tests' tmux servers put their sockets here (tmux-UID/), where the
# final check sees a socket a test did not remove.
export TMUX_TMPDIR="$suite/tmux"
created_user=""
finish() {
  local status=$?
  "$top/scripts/check_left_behind.sh" "$FISCORA_SUITE_RUN" $$ "$suite/tmp" "$suite/tmux/tmux-$(id -u)" || status=1
  rm -rf "$suite"
  [ -z "$created_user" ] || userdel "$created_user" || status=1
  exit "$status"
}
trap finish EXIT

cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build" -j "$jobs"
ctest --test-dir "$top/build" --output-on-failure -j "$jobs"

sanitizer_flags=(-DCMAKE_BUILD_TYPE=Debug -DFISCORA_SANITIZE=ON)
sanitizer_env=(ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1)
if [ "$(id -u)" -ne 0 ]; then
  cmake -S "$top" -B "$top/build-sanitize" "${sanitizer_flags[@]}" >/dev/null
  cmake --build "$top/build-sanitize" -j "$jobs"
  env "${sanitizer_env[@]}" ctest --test-dir "$top/build-sanitize" --output-on-failure -j "$jobs" -L unit
else
  user=${FISCORA_TEST_USER:-nobody}
  if [ -z "${FISCORA_TEST_USER:-}" ] && ! id -u "$user" >/dev/null 2>&1; then
    # No nobody here: a user of the run's own, removed at the end.
    user="fiscora-test-$$"
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user"
    created_user=$user
  fi
  uid=$(id -u "$user")
  gid=$(id -g "$user")
  [ "$uid" -ne 0 ] || { echo "FISCORA_TEST_USER=$user is root" >&2; exit 1; }
  echo "The sanitizer build and its unit tests, as $user (uid $uid), in $suite/unprivileged"
  work="$suite/unprivileged"
  mkdir -p "$work/src" "$work/home"
  tar -C "$top" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$work/src" -xf -
  chown -R "$uid:$gid" "$work"
  setpriv --reuid="$uid" --regid="$gid" --clear-groups \
    env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$work/home" USER="$user" LOGNAME="$user" LANG=C.UTF-8 \
    TMPDIR="$TMPDIR" FISCORA_SUITE_RUN="$FISCORA_SUITE_RUN" "${sanitizer_env[@]}" \
    bash -c 'set -euo pipefail
      cmake -S "$1/src" -B "$1/build" "${@:3}" >/dev/null
      cmake --build "$1/build" -j "$2"
      ctest --test-dir "$1/build" --output-on-failure -j "$2" -L unit' _ "$work" "$jobs" "${sanitizer_flags[@]}"
fi

# The readers of outside files under a fuzzer, for a short, bounded time.
"$top/scripts/run_fuzzers.sh" 15
