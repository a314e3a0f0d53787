#!/usr/bin/env bash
# Packs the build with `cpack -G DEB`, checks that the package holds the
# program and its manual page under /usr, and runs the packed program on a
# small board. Exits 77 (skipped) where Debian's dpkg-deb is missing.
# Usage: deb_test.sh CPACK BUILD_DIR [ARCHITECTURE]
# ARCHITECTURE, the package's Debian architecture, is the host's unless the
# build is for another.
set -euo pipefail

cpack=$1
build=$2
source "$(dirname "$0")/board.sh"

if ! command -v dpkg-deb > /dev/null; then
  echo "SKIP: dpkg-deb is not installed (it comes with dpkg on Debian)"
  exit 77
fi

architecture=${3:-$(dpkg --print-architecture)}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" \
    > "$scratch/cpack.txt" 2>&1; then
  echo "FAIL: cpack -G DEB failed:" >&2
  cat "$scratch/cpack.txt" >&2
  exit 1
fi
packages=("$scratch"/out/vextrel_*.deb)
if [ ! -f "${packages[0]}" ]; then
  echo "FAIL: cpack made no vextrel_*.deb; it said:" >&2
  cat "$scratch/cpack.txt" >&2
  exit 1
fi
package=${packages[0]}

dpkg-deb -c "$package" > "$scratch/contents.txt"
for file in ./usr/bin/vextrel ./usr/share/man/man1/vextrel.1; do
  if ! awk '{ print $6 }' "$scratch/contents.txt" | grep -qxF "$file"; then
    echo "FAIL: the package does not hold $file; it holds:" >&2
    cat "$scratch/contents.txt" >&2
    exit 1
  fi
done

for field in Package Section Architecture; do
  echo "$field: $(dpkg-deb -f "$package" "$field")"
done
if [ "$(dpkg-deb -f "$package" Package)" != vextrel ]; then
  echo "FAIL: the package is not named vextrel" >&2
  exit 1
fi
if [ "$(dpkg-deb -f "$package" Architecture)" != "$architecture" ]; then
  echo "FAIL: the package is not for $architecture" >&2
  exit 1
fi
if [ -z "$(dpkg-deb -f "$package" Depends)" ]; then
  echo "FAIL: the package names no dependencies" >&2
  exit 1
fi

dpkg-deb -x "$package" "$scratch/root"
mkdir "$scratch/board"
make_board "$scratch/board"
check_run_on_board "$scratch/root/usr/bin/vextrel" "$scratch/board"
echo "$(basename "$package") holds the program and its manual page"
