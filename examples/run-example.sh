#!/usr/bin/env bash
# Builds Vextrel, runs it on the example board with the board's caller log
# dated today, and shows the colour bulletin as a caller's terminal would;
# where ansilove is installed, it also draws the bulletin to a PNG.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-example"
board="$build/example-board"

# The program alone: no tests, so GoogleTest need not be installed.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DVEXTREL_BUILD_TESTS=OFF > /dev/null
cmake --build "$build" --target vextrel -j "$(nproc)" > /dev/null

rm -rf "$board"
cp -r "$root/examples/board" "$board"
sed -e "s|@TODAY@|$(date +%m/%d/%y)|g" \
    -e "s|@YESTERDAY@|$(date -d yesterday +%m/%d/%y)|g" \
    "$board/CALLERS.LOG.in" > "$board/CALLERS.LOG"
rm "$board/CALLERS.LOG.in"

(cd "$board" && "$build/vextrel")

# The bulletins stay in code page 437; only the display is converted.
iconv -f CP437 -t UTF-8 "$board/TODAY.ANS"
printf '\033[0m\n'
echo "The bulletins are in $board: TODAY.BBS (plain) and TODAY.ANS (colour)."

# ansilove draws the colour bulletin as a PC's text screen shows it, with
# the VGA font and palette.
if command -v ansilove > /dev/null; then
  ansilove -q -o "$board/TODAY.png" "$board/TODAY.ANS"
  echo "ansilove drew the colour bulletin as a PC shows it: $board/TODAY.png"
fi
