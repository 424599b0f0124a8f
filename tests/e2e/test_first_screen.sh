#!/usr/bin/env bash
# The first screen the terminal gets is the main screen itself: no screen
# full of blanks is sent before it.
source "$(dirname "$0")/tmux_session.sh"
e2e_start "$1" 80 25
e2e_tmux kill-server >/dev/null 2>&1 || true
E2E_SOCKET="$E2E_SOCKET-typescript"
typescript="$(dirname "$E2E_TMP")/$(basename "$E2E_TMP").typescript"
trap 'e2e_cleanup; rm -f "$typescript"' EXIT
e2e_tmux new-session -d -s e2e -x 80 -y 25 -e LANG=C.UTF-8 -e LC_ALL=C.UTF-8 -e TERM=tmux-256color \
  -e "TMPDIR=$E2E_TMP" "cd '$E2E_DIR' && script -q -e -c '$E2E_BUILD/fiscora' '$typescript'; echo \"EXITED \$?\"; sleep 600"
e2e_wait_for "Make a selection"
e2e_keys q
e2e_wait_for "EXITED 0"
# Everything sent before the top-left corner of the title frame.
before=$(LC_ALL=C sed -n '1,/\xe2\x95\x94/p' "$typescript" | LC_ALL=C sed 's/\xe2\x95\x94.*//')
LC_ALL=C grep -qF $'\x1b[?1049h' <<<"$before" || e2e_fail "no alternate screen before the first one"
if LC_ALL=C grep -qE ' {40}' <<<"$before"; then
  e2e_fail "blanks were sent before the first screen: $(LC_ALL=C grep -oE ' {40}' <<<"$before" | wc -l) runs of 40"
fi
echo "first screen: ok"
