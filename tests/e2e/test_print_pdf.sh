#!/usr/bin/env bash
# Printing to PDF files on the real build: FISCORA_PRINTER=DIR/return.pdf,
# F1 on Form 1040 twice gives return.pdf and return-2.pdf, each named on the
# message line until a key, and both hold the printout's text at its lines
# and columns.
source "$(dirname "$0")/tmux_session.sh"
# Under /tmp itself: the message line has room for a short file name only.
pdf_dir=$(mktemp -d /tmp/fiscora-e2e-pdf.XXXXXX)
e2e_start "$1" 80 25 "FISCORA_PRINTER=$pdf_dir/return.pdf"
trap 'e2e_cleanup; rm -rf "$pdf_dir"' EXIT
fixtures="$(cd "$(dirname "$0")/../fixtures" && pwd)"
cp "$fixtures/full.dat" "$E2E_DIR/"

e2e_wait_for "Make a selection"
e2e_keys f
e2e_wait_for "Do want to use an existing data file? (Y/N):"
e2e_keys y
e2e_wait_for "Enter [path], name of file (no extension):"
e2e_keys full Enter
e2e_wait_for "<ARROWS>, <PAGE DOWN>, <PAGE UP> to scroll, <F1> to print"
e2e_screen | grep -qF "U.S. Individual Income Tax Return" || e2e_fail "Form 1040 is not shown"

e2e_keys F1
e2e_wait_for " *** Printed to $pdf_dir/return.pdf *** " 20
sleep 0.3
e2e_screen | grep -qF "Printed to $pdf_dir/return.pdf" || e2e_fail "the name went before a key was pressed"
# The next key puts the help line back; F1 is that key here and prints again.
e2e_keys F1
e2e_wait_for " *** Printed to $pdf_dir/return-2.pdf *** " 20
e2e_keys Down
e2e_wait_for "<F1> to print"

expected=$(cd "$fixtures" && "$E2E_BUILD/fiscora-forms" --form 1040 full.dat | "$E2E_BUILD/tests/pdf_rebuild" --printout)
[ -n "$expected" ] || e2e_fail "fiscora-forms printed nothing"
for name in return.pdf return-2.pdf; do
  [ -f "$pdf_dir/$name" ] || e2e_fail "$name was not written"
  rebuilt=$("$E2E_BUILD/tests/pdf_rebuild" "$pdf_dir/$name") || e2e_fail "$name cannot be read back"
  [ "$rebuilt" = "$expected" ] || {
    diff <(echo "$expected") <(echo "$rebuilt") | head -20 >&2
    e2e_fail "$name does not hold the printout of Form 1040"
  }
  pdfinfo "$pdf_dir/$name" | grep -q "^Title: *Form 1040$" || e2e_fail "$name: no title"
  pdfinfo "$pdf_dir/$name" | grep -q "^Author: *Grace M Hopper$" || e2e_fail "$name: not the taxpayer's name"
done
[ "$(ls "$pdf_dir" | wc -l)" -eq 2 ] || e2e_fail "other files in the PDF directory: $(ls "$pdf_dir")"

e2e_back_to_menu
e2e_keys q
e2e_wait_for "under a different file name? (Y/N):"
e2e_keys n
e2e_wait_for "EXITED 0"
echo "print to PDF: ok"
