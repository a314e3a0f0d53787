#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed program
# on a small board.
# Usage: install_test.sh CMAKE BUILD_DIR
set -euo pipefail

cmake=$1
build=$2
source "$(dirname "$0")/board.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/prefix"
board="$scratch/board"
mkdir "$board"

"$cmake" --install "$build" --prefix "$prefix" > "$scratch/install.txt"

for file in bin/vextrel share/man/man1/vextrel.1.gz \
    share/doc/vextrel/copyright share/doc/vextrel/changelog.gz; do
  if [ ! -f "$prefix/$file" ]; then
    echo "FAIL: $file is not installed under the prefix" >&2
    cat "$scratch/install.txt" >&2
    exit 1
  fi
done
if [ ! -x "$prefix/bin/vextrel" ]; then
  echo "FAIL: the installed bin/vextrel is not executable" >&2
  exit 1
fi

make_board "$board"
check_run_on_board "$prefix/bin/vextrel" "$board"
echo "installed under $prefix and ran on a board"
