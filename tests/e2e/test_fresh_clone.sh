#!/usr/bin/env bash
# A new user's first minutes: the repository cloned afresh (only committed
# work is in it), the README's start command typed at the top of the clone
# exactly as the README writes it, the main menu, a first choice that
# unpacks the form package, Quit. The program must run in the directory the
# command was typed in and leave nothing there or in TMPDIR.
source "$(dirname "$0")/tmux_session.sh"
src=$(cd "$(dirname "$0")/../.." && pwd)
if ! commit=$(git -c safe.directory='*' -C "$src" rev-parse --verify -q HEAD); then
  echo "not a git checkout: nothing to clone"
  exit 77
fi

E2E_DIR=$(mktemp -d -t fiscora-e2e-clone.XXXXXX)
E2E_TMP=$(mktemp -d -t fiscora-e2e-tmp.XXXXXX)
trap e2e_cleanup EXIT
repo="$E2E_DIR/fiscora92"
git -c safe.directory='*' clone -q "$src" "$repo"
git -c safe.directory='*' -C "$repo" checkout -q --detach "$commit"

# The start command: the set-up table's row that starts the program.
start=$(grep -m1 -i -E '^\|[^|]*start[^|]*\|[[:space:]]*`[^`]+`' "$repo/README.md" | sed -E 's/.*`([^`]+)`.*/\1/')
[ -n "$start" ] || e2e_fail "the README's set-up section shows no start command"
echo "start command: $start"

# A shell at the top of the clone, which keeps no history in the tester's home;
# the build uses 4 cores unless FISCORA_CLONE_JOBS says otherwise.
e2e_tmux new-session -d -s e2e -x 80 -y 25 -c "$repo" \
  -e LANG=C.UTF-8 -e LC_ALL=C.UTF-8 -e TERM=tmux-256color -e "TMPDIR=$E2E_TMP" \
  -e "CMAKE_BUILD_PARALLEL_LEVEL=${FISCORA_CLONE_JOBS:-4}" -e PS1='$ ' "bash --norc --noprofile +o history"
e2e_tmux set-option -t e2e status off >/dev/null
began=$(date +%s%N)
e2e_keys -l "$start"
e2e_keys Enter
e2e_wait_for "Make a selection" 1500
ms=$((($(date +%s%N) - began) / 1000000))
echo "from the start command to the main menu: $((ms / 1000)).$(printf %03d $((ms % 1000))) s"

pid=$(pgrep -f -x "$repo/build/fiscora" | head -1 || true)
[ -n "$pid" ] || e2e_fail "no $repo/build/fiscora running"
[ "$(readlink "/proc/$pid/cwd")" == "$repo" ] || e2e_fail "the program runs in $(readlink "/proc/$pid/cwd"), not $repo"

e2e_keys p
e2e_wait_for "Do want to use an existing data file? (Y/N):"
e2e_keys n
e2e_wait_for "<ARROWS>, <ENTER> next field"
e2e_back_to_menu
e2e_keys q
e2e_wait_for "Do you want to save your data? (Y/N):"
e2e_keys n
for _ in $(seq 100); do pgrep -f -x "$repo/build/fiscora" >/dev/null || break; sleep 0.1; done
e2e_keys -l 'echo "EXITED $?"'
e2e_keys Enter
e2e_wait_for "EXITED 0"

# What the start command built is enough for the README's install command.
cmake --install "$repo/build" --prefix "$E2E_DIR/prefix" >/dev/null || e2e_fail "cmake --install after the start command failed"
[ -x "$E2E_DIR/prefix/bin/fiscora" ] && [ -f "$E2E_DIR/prefix/share/man/man1/fiscora.1.gz" ] ||
  e2e_fail "cmake --install after the start command left out the programs or the manual"

changed=$(git -c safe.directory='*' -C "$repo" status --porcelain --ignored | grep -v '^!! build/$' || true)
[ -z "$changed" ] || e2e_fail "written into the clone besides build/: $changed"
[ -z "$(ls -A "$E2E_TMP")" ] || e2e_fail "left in TMPDIR: $(ls -A "$E2E_TMP")"
echo "fresh clone: ok"
