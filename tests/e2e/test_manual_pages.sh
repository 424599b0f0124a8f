#!/usr/bin/env bash
# The manual pages format without a single warning from man -l (groff -ww)
# and carry the sections a user looks for.
set -euo pipefail
man_dir=$(cd "$(dirname "$0")/../../man" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v man >/dev/null || fail "man is not installed (man-db)"

check() {
  local page=$1
  shift
  local warnings text
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$man_dir/$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page: $warnings"
  if command -v mandoc >/dev/null; then
    warnings=$(mandoc -T lint -W warning "$man_dir/$page" 2>&1 || true)
    [ -z "$warnings" ] || fail "$page: $warnings"
  fi
  text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$man_dir/$page" 2>/dev/null)
  local want
  for want in "$@"; do
    grep -qF -- "$want" <<<"$text" || fail "$page lacks: $want"
  done
}

check fiscora.1 NAME SYNOPSIS KEYS MOUSE PRINTING FILES ENVIRONMENT "EXIT STATUS" \
  "--help" "--version" "-V" "FILE" F2 F10 F9 Escape FISCORA_PRINTER FISCORA_FORM_PACKAGE TMPDIR TERM=xterm-256color \
  fiscora-recovered.dat fscorao.tmp ".bak" "name-2.pdf" \
  BUGS "issue tracker" EXAMPLES "FISCORA_PRINTER=~/taxes/return.pdf fiscora"
check fiscora-forms.1 NAME SYNOPSIS OPTIONS FILES "EXIT STATUS" "--form" "--values" "--version" "--pdf" \
  FISCORA_FORM_PACKAGE BUGS "issue tracker" EXAMPLES "fiscora-forms --values ./*.dat"
echo "manual pages: ok"
