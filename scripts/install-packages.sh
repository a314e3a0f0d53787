#!/usr/bin/env bash
# Installs the Debian packages that are missing, with apt-get: as root, or
# through sudo where it exists. Where it cannot (not Debian, or neither root
# nor sudo), it prints the one command that does and exits 1. Prints nothing
# and exits 0 when every package is installed.
#
#   install-packages.sh              the packages of scripts/packages.txt,
#                                    which the build and every test need
#   install-packages.sh PACKAGE...   those packages only
set -euo pipefail

list="$(cd "$(dirname "$0")" && pwd)/packages.txt"
if (($#)); then
  packages=("$@")
else
  mapfile -t packages < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' "$list")
fi

if ! command -v dpkg-query > /dev/null || ! command -v apt-get > /dev/null; then
  echo "This is not Debian: install what these Debian packages hold." \
    "On Debian, as root:" >&2
  echo "  apt-get update && apt-get install -y ${packages[*]}" >&2
  exit 1
fi

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2> /dev/null) || true
  [ "$status" = "install ok installed" ] || missing+=("$package")
done
((${#missing[@]})) || exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo > /dev/null; then
  as_root=(sudo)
else
  echo "Missing: ${missing[*]}. As root:" >&2
  echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -qq "${missing[@]}" > /dev/null
