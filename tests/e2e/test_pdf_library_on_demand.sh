#!/usr/bin/env bash
# The PDF library (cairo, fontconfig and what they bring) is loaded only
# when a PDF is made: the screen program at its main menu and fiscora-forms'
# listing and text printout map none of it; fiscora-forms --pdf does.
source "$(dirname "$0")/tmux_session.sh"
e2e_start "$1" 80 25
e2e_wait_for "Make a selection"
fixtures=$(cd "$(dirname "$0")/../fixtures" && pwd)
pdf_chain='libcairo|libfontconfig|libfreetype|libpixman'

shell_pid=$(e2e_pane '#{pane_pid}')
pid=$(pgrep -P "$shell_pid" -x fiscora) || e2e_fail "no fiscora process under the pane"
maps=$(cat "/proc/$pid/maps")
grep -q 'libncursesw' <<<"$maps" || e2e_fail "the maps of fiscora are not what was expected"
! grep -qE "$pdf_chain" <<<"$maps" || e2e_fail "fiscora maps the PDF library: $(grep -E "$pdf_chain" <<<"$maps" | head -1)"
for program in fiscora fiscora-forms; do
  ! readelf -d "$E2E_BUILD/$program" | grep -E 'NEEDED' | grep -qE "$pdf_chain" || e2e_fail "$program links the PDF library"
done

# The dynamic loader's own report of the files it maps.
loaded() { LD_DEBUG=files "$E2E_BUILD/fiscora-forms" "$@" 2>&1 >/dev/null | grep -E 'file=.*\[0\];  (needed|dynamically loaded)' || true; }
for args in "--values $fixtures/joint.dat" "$fixtures/joint.dat"; do
  # shellcheck disable=SC2086
  ! loaded $args | grep -qE "$pdf_chain" || e2e_fail "fiscora-forms $args loads the PDF library"
done
loaded --pdf "$E2E_DIR/out.pdf" "$fixtures/joint.dat" | grep -q 'libcairo' || e2e_fail "fiscora-forms --pdf did not load cairo"
[ -s "$E2E_DIR/out.pdf" ] || e2e_fail "no PDF was made"
echo "PDF library on demand: ok"
