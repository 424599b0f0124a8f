#!/usr/bin/env bash
# A Latin-1 locale: letters typed in it are read in its character set (and
# saved as code page 437, as always), the frames come from the terminal's
# line-drawing set.
source "$(dirname "$0")/tmux_session.sh"
locales=$(mktemp -d -t fiscora-e2e-locale.XXXXXX)
e2e_on_exit 'rm -rf "$locales"'
localedef -i en_US -f ISO-8859-1 "$locales/en_US.ISO-8859-1" >/dev/null 2>&1 ||
  { echo "FAIL: localedef could not make en_US.ISO-8859-1" >&2; exit 1; }
e2e_start "$1" 80 25 "LOCPATH=$locales" LANG=en_US.ISO-8859-1 LC_ALL=en_US.ISO-8859-1

e2e_wait_for "Make a selection"
e2e_screen_colours | head -1 | grep -q $'\x0elqqqq' || e2e_fail "the top frame is not drawn with the line-drawing set"
e2e_keys p
e2e_wait_for "Do want to use an existing data file? (Y/N):"
e2e_keys n
e2e_wait_for "Your first name"
# "José" and "Müller" as a Latin-1 terminal sends them.
e2e_keys Jos
e2e_bytes '\xe9'
e2e_keys Enter Enter M
e2e_bytes '\xfc'
e2e_keys ller Enter
sleep 0.3
e2e_back_to_menu
e2e_keys q
e2e_wait_for "Do you want to save your data? (Y/N):"
e2e_keys y
e2e_wait_for "name of file (no extension):"
e2e_keys latin Enter
e2e_wait_for "EXITED 0"
[ -f "$E2E_DIR/latin.dat" ] || e2e_fail "nothing was saved"
grep -q $'Jos\x82' "$E2E_DIR/latin.dat" || e2e_fail "the e acute was not read as such: $(od -c "$E2E_DIR/latin.dat" | head -5)"
grep -q $'M\x81ller' "$E2E_DIR/latin.dat" || e2e_fail "the u umlaut was not read as such"
echo "latin-1 locale: ok"
