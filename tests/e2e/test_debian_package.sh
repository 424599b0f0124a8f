#!/usr/bin/env bash
# cpack -G DEB makes a Debian package with the five files under /usr and a
# Depends line taken from the libraries the programs link; unpacked, its
# programs work from an empty directory.
set -euo pipefail
build=$(cd "$1" && pwd)
fixtures=$(cd "$(dirname "$0")/../fixtures" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in cpack dpkg-deb dpkg-shlibdeps; do command -v "$tool" >/dev/null || fail "$tool is not installed"; done
unset FISCORA_FORM_PACKAGE
work=$(mktemp -d /tmp/fiscora-e2e-deb.XXXXXX)
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work"/out/*.deb)
[ "$(basename "$deb")" == "fiscora_1.0_$(dpkg --print-architecture).deb" ] || fail "package file $deb"
[ "$(dpkg-deb -f "$deb" Package)" == fiscora ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" == 1.0 ] || fail "package version"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libncursesw6 libstdc++6 libcairo2; do
  grep -q "\\b$lib (>= " <<<"$depends" || fail "Depends lacks $lib: $depends"
done
grep -q "\\bfonts-dejavu-core\\b" <<<"$depends" || fail "Depends lacks the PDF font: $depends"
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort | tr '\n' ' ')
[ "$files" == "./usr/bin/fiscora ./usr/bin/fiscora-forms ./usr/share/fiscora/form.pak ./usr/share/man/man1/fiscora-forms.1 ./usr/share/man/man1/fiscora.1 " ] ||
  fail "package files: $files"

dpkg -x "$deb" "$work/root"
mkdir "$work/empty"
cd "$work/empty"
[ "$("$work/root/usr/bin/fiscora" --version)" == "fiscora (FISCORA 92) 1.0" ] || fail "fiscora --version"
"$work/root/usr/bin/fiscora-forms" "$fixtures/joint.dat" | cmp -s - "$fixtures/joint.forms" ||
  fail "the packaged fiscora-forms does not print the fixture's forms"
[ -z "$(ls -A)" ] || fail "left in the directory: $(ls -A)"
echo "Debian package: ok ($(stat -c %s "$deb") bytes; Depends: $depends)"
