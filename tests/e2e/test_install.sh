#!/usr/bin/env bash
# cmake --install into a temporary prefix (DESTDIR): exactly the programs,
# the form package, the compressed manual pages, the shell completion, the
# desktop entry and the package's documents; the installed fiscora started from
# an empty directory finds its form package, shows Form 1040 and leaves
# nothing behind; the installed fiscora-forms prints a fixture return.
source "$(dirname "$0")/tmux_session.sh"
E2E_BUILD=$(cd "$1" && pwd)
fixtures=$(cd "$(dirname "$0")/../fixtures" && pwd)
unset FISCORA_FORM_PACKAGE
root=$(mktemp -d -t fiscora-e2e-root.XXXXXX)
# The file name input takes about 20 characters: a short path.
data=$(mktemp -d /tmp/fd.XXXXXX)
E2E_DIR=$(mktemp -d -t fiscora-e2e-empty.XXXXXX)
E2E_TMP=$(mktemp -d -t fiscora-e2e-tmp.XXXXXX)
trap 'e2e_cleanup; rm -rf "$root" "$data"' EXIT

prefix=/opt/fiscora92
DESTDIR="$root" cmake --install "$E2E_BUILD" --prefix "$prefix" >/dev/null
installed=$(cd "$root$prefix" && find . \( -type f -o -type l \) | sort | tr '\n' ' ')
expected="./bin/fiscora ./bin/fiscora-forms ./share/applications/fiscora.desktop"
expected+=" ./share/bash-completion/completions/fiscora ./share/bash-completion/completions/fiscora-forms"
expected+=" ./share/doc/fiscora/changelog.Debian.gz ./share/doc/fiscora/copyright ./share/fiscora/form.pak"
expected+=" ./share/lintian/overrides/fiscora ./share/man/man1/fiscora-forms.1.gz ./share/man/man1/fiscora.1.gz "
[ "$installed" == "$expected" ] || e2e_fail "installed: $installed"
# The manual pages, read from the prefix as man finds them.
for page in fiscora fiscora-forms; do
  MANWIDTH=80 man -l "$root$prefix/share/man/man1/$page.1.gz" 2>/dev/null | grep -q "^NAME" || e2e_fail "man $page shows nothing"
done
bin="$root$prefix/bin"
[ "$("$bin/fiscora" --version)" == "fiscora (FISCORA 92) 1.0" ] || e2e_fail "fiscora --version"
[ "$("$bin/fiscora-forms" --version)" == "fiscora-forms (FISCORA 92) 1.0" ] || e2e_fail "fiscora-forms --version"
# --help on standard output with status 0, an unknown option on standard
# error with status 2; neither needs a terminal (standard input is closed).
for program in fiscora fiscora-forms; do
  out=$("$bin/$program" --help </dev/null 2>&1 >/dev/null) && [ -z "$out" ] || e2e_fail "$program --help: $out"
  "$bin/$program" --help </dev/null | grep -q "^usage: $program " || e2e_fail "$program --help shows no usage"
  set +e
  out=$("$bin/$program" --bogus </dev/null 2>&1 >/dev/null)
  status=$?
  set -e
  [ "$status" == 2 ] && grep -q "usage: $program " <<<"$out" || e2e_fail "$program --bogus: status $status, $out"
done

# The installed fiscora-forms, from the empty directory, on a fixture return.
cp "$fixtures/full.dat" "$data/"
(cd "$E2E_DIR" && "$bin/fiscora-forms" "$data/full.dat") | cmp -s - "$fixtures/full.forms" ||
  e2e_fail "the installed fiscora-forms does not print the fixture's forms"

# The installed fiscora from the empty directory, through to Form 1040.
e2e_tmux new-session -d -s e2e -x 80 -y 25 \
  -e LANG=C.UTF-8 -e LC_ALL=C.UTF-8 -e TERM=tmux-256color -e "TMPDIR=$E2E_TMP" \
  "cd '$E2E_DIR' && '$bin/fiscora'; echo \"EXITED \$?\"; sleep 600"
e2e_tmux set-option -t e2e status off >/dev/null
e2e_wait_for "Make a selection"
e2e_keys f
e2e_wait_for "Do want to use an existing data file? (Y/N):"
e2e_keys y
e2e_wait_for "Enter [path], name of file (no extension):"
e2e_keys "$data/full" Enter
e2e_wait_for "<ARROWS>, <PAGE DOWN>, <PAGE UP> to scroll, <F1> to print"
e2e_screen | grep -qF "U.S. Individual Income Tax Return" || e2e_fail "Form 1040 is not shown"
e2e_back_to_menu
e2e_keys q
e2e_wait_for "under a different file name? (Y/N):"
e2e_keys n
e2e_wait_for "EXITED 0"
[ -z "$(ls -A "$E2E_DIR")" ] || e2e_fail "left in the directory it was started in: $(ls -A "$E2E_DIR")"
[ -z "$(ls -A "$E2E_TMP")" ] || e2e_fail "left in TMPDIR: $(ls -A "$E2E_TMP")"
echo "install: ok"
