#!/usr/bin/env bash
# Makes sure the Debian packages the build and the tests need are there.
# As root it installs what is missing; otherwise it prints the apt-get line.
set -euo pipefail

packages=(cmake make g++ pkg-config libncurses-dev libgtest-dev libgmock-dev libbenchmark-dev tmux clang
           git dpkg-dev file man-db groff-base locales libcairo2-dev fonts-dejavu-core poppler-utils
           time less)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

line="apt-get install -y ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
else
  echo "Missing packages: ${missing[*]}"
  echo "Install them with:  sudo $line"
  exit 1
fi
