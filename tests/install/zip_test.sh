#!/usr/bin/env bash
# Packs a Windows build with `cpack -G ZIP`, checks that the package holds
# vextrel.exe, the README, the licence and the manual as plain text, which
# tells what Windows does and names no setting of Linux's, that the program
# needs no DLL beyond Windows's own, and runs the packed program on a small
# board behind the words of VEXTREL_PROGRAM_EMULATOR (wine).
# Usage: zip_test.sh CPACK BUILD_DIR OBJDUMP
set -euo pipefail

cpack=$1
build=$2
objdump=$3
source "$(dirname "$0")/board.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if ! "$cpack" -G ZIP --config "$build/CPackConfig.cmake" -B "$scratch/out" \
    > "$scratch/cpack.txt" 2>&1; then
  echo "FAIL: cpack -G ZIP failed:" >&2
  cat "$scratch/cpack.txt" >&2
  exit 1
fi
packages=("$scratch"/out/vextrel-*.zip)
if [ ! -f "${packages[0]}" ]; then
  echo "FAIL: cpack made no vextrel-*.zip; it said:" >&2
  cat "$scratch/cpack.txt" >&2
  exit 1
fi
package=${packages[0]}
folder=$(basename "$package" .zip)

(cd "$scratch" && cmake -E tar xf "$package")
for file in vextrel.exe README.md LICENSE vextrel.txt; do
  if [ ! -f "$scratch/$folder/$file" ]; then
    echo "FAIL: the package does not hold $folder/$file; it holds:" >&2
    (cd "$scratch" && find "$folder" -type f) >&2
    exit 1
  fi
done
if ! grep -q $'^NAME\r$' "$scratch/$folder/vextrel.txt"; then
  echo "FAIL: vextrel.txt is not the manual as text with CR LF line ends" >&2
  exit 1
fi
for word in VEXTREL_DRIVE_ crontab cron "man vextrel" /srv/ SIGINT iconv; do
  if grep -qF -- "$word" "$scratch/$folder/vextrel.txt"; then
    echo "FAIL: the Windows manual names $word, which Windows has not:" >&2
    grep -nF -- "$word" "$scratch/$folder/vextrel.txt" >&2
    exit 1
  fi
done
for words in Scheduler Unicode VEXTREL.BAT; do
  if ! grep -qF -- "$words" "$scratch/$folder/vextrel.txt"; then
    echo "FAIL: the Windows manual does not say \"$words\"" >&2
    exit 1
  fi
done

# Windows's own DLLs only: the C++ runtime and threads are linked in.
"$objdump" -p "$scratch/$folder/vextrel.exe" |
  awk '/DLL Name:/ { print $3 }' > "$scratch/dlls.txt"
if grep -viE '^(kernel32|msvcrt|user32|advapi32|api-ms-win-[a-z0-9-]+)\.dll$' \
    "$scratch/dlls.txt"; then
  echo "FAIL: vextrel.exe needs the DLLs above, which Windows does not have" >&2
  exit 1
fi

mkdir "$scratch/board"
make_board "$scratch/board"
check_run_on_board "$scratch/$folder/vextrel.exe" "$scratch/board"
echo "$(basename "$package") holds the program, the README and the manual"
echo "vextrel.exe needs $(tr '\n' ' ' < "$scratch/dlls.txt")"
