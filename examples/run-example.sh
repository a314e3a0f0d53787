#!/usr/bin/env bash
# Installs what the example needs, builds Vextrel, runs it on the example
# board with the board's caller log dated today, and shows the colour
# bulletin as a caller's terminal would; it writes the board's web page too.
# Where ansilove is installed, it also draws the bulletin to a PNG, and where
# Chromium is, the page. VEXTREL_JOBS sets how many compilers run at once
# (default: every processor).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-example"
board="$build/example-board"
jobs=${VEXTREL_JOBS:-$(nproc)}
if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
  echo "VEXTREL_JOBS must be a number of jobs, such as 2, not \"$jobs\"" >&2
  exit 1
fi

# CMake, a C++20 compiler and make build it; ansilove draws the picture. The
# installer installs the missing ones as root or through sudo, or prints the
# command that does; where it cannot and the tools are there all the same
# (another system than Debian), the build goes on with them.
if ! "$root/scripts/install-packages.sh" cmake g++ make ansilove; then
  for tool in cmake c++ make; do
    command -v "$tool" > /dev/null || exit 1
  done
  echo "Going on with the cmake, c++ and make on PATH." >&2
fi

# The program alone: no tests, so GoogleTest need not be installed.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DVEXTREL_BUILD_TESTS=OFF > /dev/null
cmake --build "$build" --target vextrel -j "$jobs" > /dev/null

rm -rf "$board"
cp -r "$root/examples/board" "$board"
sed -e "s|@TODAY@|$(date +%m/%d/%y)|g" \
    -e "s|@YESTERDAY@|$(date -d yesterday +%m/%d/%y)|g" \
    "$board/CALLERS.LOG.in" > "$board/CALLERS.LOG"
rm "$board/CALLERS.LOG.in"

(cd "$board" && VEXTREL_HTML=TODAY.HTM "$build/vextrel")

# The bulletins stay in code page 437; only the display is converted.
iconv -f CP437 -t UTF-8 "$board/TODAY.ANS"
printf '\033[0m\n'
echo "The bulletins are in $board: TODAY.BBS (plain) and TODAY.ANS (colour),"
echo "and the web page TODAY.HTM."

# ansilove draws the colour bulletin as a PC's text screen shows it, with
# the VGA font and palette.
if command -v ansilove > /dev/null; then
  ansilove -q -o "$board/TODAY.png" "$board/TODAY.ANS"
  echo "ansilove drew the colour bulletin as a PC shows it: $board/TODAY.png"
fi

# Chromium, without a window, draws the web page as a browser shows it; its
# sandbox refuses root, and its profile is a fresh one that is thrown away.
if command -v chromium > /dev/null; then
  profile=$(mktemp -d)
  sandbox=()
  [ "$(id -u)" -ne 0 ] || sandbox=(--no-sandbox)
  chromium --headless --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update \
    --disable-sync --hide-scrollbars --user-data-dir="$profile" \
    "${sandbox[@]}" --window-size=800,420 \
    --screenshot="$board/TODAY-page.png" "file://$board/TODAY.HTM" \
    > /dev/null 2>&1
  rm -rf "$profile"
  echo "Chromium drew the web page as a browser shows it: $board/TODAY-page.png"
fi
