#!/usr/bin/env bash
# cpack -G DEB makes a Debian package of what cmake --install installs under
# /usr, with a Depends line taken from the libraries the programs link, the
# maintainer of the build's setting and hardened programs; lintian, when
# installed, finds no error and no warning; unpacked, its programs work from
# an empty directory.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
fixtures=$(cd "$here/../fixtures" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in cpack dpkg-deb dpkg-shlibdeps readelf; do command -v "$tool" >/dev/null || fail "$tool is not installed"; done
unset FISCORA_FORM_PACKAGE
work=$(mktemp -d -t fiscora-e2e-deb.XXXXXX)
trap 'rm -rf "$work"' EXIT

# cpack builds what the package holds itself, on as many jobs as ctest's
# neighbours leave it, and shows that build.
(cd "$build" && CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-2} cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
grep -qF "Built target fiscora-forms" "$work/cpack.log" || { cat "$work/cpack.log" >&2; fail "cpack showed no build"; }
grep -q "Built target test_" "$work/cpack.log" && fail "cpack built a test program"
deb=$(ls "$work"/out/*.deb)
[ "$(basename "$deb")" == "fiscora_1.0-1_$(dpkg --print-architecture).deb" ] || fail "package file $deb"
[ "$(dpkg-deb -f "$deb" Package)" == fiscora ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" == 1.0-1 ] || fail "package version"
maintainer=$(sed -n 's/^FISCORA_MAINTAINER:STRING=//p' "$build/CMakeCache.txt")
[ -n "$maintainer" ] && [ "$(dpkg-deb -f "$deb" Maintainer)" == "$maintainer" ] ||
  fail "Maintainer '$(dpkg-deb -f "$deb" Maintainer)', the build's setting '$maintainer'"
description=$(dpkg-deb -f "$deb" Description)
synopsis=$(head -1 <<<"$description")
[ ${#synopsis} -lt 80 ] || fail "synopsis of ${#synopsis} characters: $synopsis"
[ "$(wc -l <<<"$description")" -gt 3 ] || fail "no extended description: $description"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libncursesw6 libstdc++6 libcairo2; do
  grep -q "\\b$lib (>= " <<<"$depends" || fail "Depends lacks $lib: $depends"
done
grep -q "\\bfonts-dejavu-core\\b" <<<"$depends" || fail "Depends lacks the PDF font: $depends"
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort | tr '\n' ' ')
expected="./usr/bin/fiscora ./usr/bin/fiscora-forms ./usr/share/applications/fiscora.desktop"
expected+=" ./usr/share/bash-completion/completions/fiscora ./usr/share/bash-completion/completions/fiscora-forms"
expected+=" ./usr/share/doc/fiscora/changelog.Debian.gz ./usr/share/doc/fiscora/copyright ./usr/share/fiscora/form.pak"
expected+=" ./usr/share/lintian/overrides/fiscora ./usr/share/man/man1/fiscora-forms.1.gz ./usr/share/man/man1/fiscora.1.gz "
[ "$files" == "$expected" ] || fail "package files: $files"

dpkg -x "$deb" "$work/root"
usr="$work/root/usr"
# The programs are position-independent, bound at start with a read-only
# relocation table, and use the stack protector and the checked functions.
for program in "$usr/bin/fiscora" "$usr/bin/fiscora-forms"; do
  name=$(basename "$program")
  readelf -h "$program" | grep -q "Type:.*DYN" || fail "$name is not position-independent"
  readelf -l "$program" | grep -q GNU_RELRO || fail "$name has no read-only relocations"
  readelf -d "$program" | grep -q "FLAGS.*BIND_NOW" || fail "$name is not bound at start"
  symbols=$(readelf --dyn-syms -W "$program")
  grep -q "__stack_chk_fail" <<<"$symbols" || fail "$name has no stack protector"
  grep -q "__[a-z_]*_chk@" <<<"$symbols" || fail "$name uses no checked functions"
done
[ "$(zcat "$usr/share/doc/fiscora/changelog.Debian.gz" | head -1)" == "fiscora (1.0-1) unstable; urgency=medium" ] ||
  fail "changelog: $(zcat "$usr/share/doc/fiscora/changelog.Debian.gz" | head -1)"
grep -qx "License: MIT" "$usr/share/doc/fiscora/copyright" || fail "the copyright file names no licence"
for page in fiscora fiscora-forms; do
  zcat "$usr/share/man/man1/$page.1.gz" | cmp -s - "$here/../../man/$page.1" || fail "$page.1.gz is not the manual page"
done
if command -v desktop-file-validate >/dev/null; then
  out=$(desktop-file-validate "$usr/share/applications/fiscora.desktop" 2>&1) || fail "desktop entry: $out"
  [ -z "$out" ] || fail "desktop entry: $out"
fi

# lintian, when installed: nothing but notes.
if command -v lintian >/dev/null; then
  # lintian leaves a file of its own in TMPDIR.
  mkdir "$work/lintian-tmp"
  tags=$(TMPDIR="$work/lintian-tmp" lintian --no-cfg --fail-on none "$deb" 2>/dev/null | grep -E '^[EW]: ' || true)
  [ -z "$tags" ] || fail "lintian: $tags"
  lintian_note="lintian clean"
else
  lintian_note="lintian not installed"
fi

mkdir "$work/empty"
cd "$work/empty"
[ "$("$usr/bin/fiscora" --version)" == "fiscora (FISCORA 92) 1.0" ] || fail "fiscora --version"
"$usr/bin/fiscora-forms" "$fixtures/joint.dat" | cmp -s - "$fixtures/joint.forms" ||
  fail "the packaged fiscora-forms does not print the fixture's forms"
[ -z "$(ls -A)" ] || fail "left in the directory: $(ls -A)"
echo "Debian package: ok ($(stat -c %s "$deb") bytes; $lintian_note; Depends: $depends)"
