#!/usr/bin/env bash
# Makes sure the Debian packages the build and the tests need are there.
# As root it installs what is missing; otherwise it prints the apt-get line.
# The optional ones (lintian, desktop-file-validate, bash-completion) let the
# tests check the Debian package, its desktop entry and the shell
# completion; without them those checks are skipped.
set -euo pipefail

packages=(cmake make g++ pkg-config libncurses-dev libgtest-dev libgmock-dev libbenchmark-dev tmux clang
           git dpkg-dev file man-db groff-base locales libcairo2-dev fonts-dejavu-core poppler-utils
           time less)
optional=(lintian desktop-file-utils bash-completion)
absent() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
  done
}
mapfile -t missing < <(absent "${packages[@]}")
mapfile -t missing_optional < <(absent "${optional[@]}")

if [ "$(id -u)" -eq 0 ]; then
  wanted=("${missing[@]}" "${missing_optional[@]}")
  [ ${#wanted[@]} -eq 0 ] && exit 0
  echo "Installing: ${wanted[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${wanted[@]}"
  exit 0
fi
if [ ${#missing_optional[@]} -gt 0 ]; then
  echo "Not installed, so their checks are skipped: ${missing_optional[*]} (sudo apt-get install -y ${missing_optional[*]})"
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Missing packages: ${missing[*]}"
  echo "Install them with:  sudo apt-get install -y ${missing[*]}"
  exit 1
fi
exit 0
