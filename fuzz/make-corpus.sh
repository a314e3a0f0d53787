#!/usr/bin/env bash
# Builds the seed corpora of the fuzz targets from the end-to-end fixtures
# and the small cases of the unit tests. The committed corpus is its output;
# run it again only when the fixtures change.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
fixture="$here/../tests/e2e/fixtures/worked-example"
corpus="$here/corpus"
rm -rf "$corpus"
mkdir -p "$corpus"/{line_reader,number,run}

# seed TARGET NAME BYTES...: one seed file from printf-style pieces.
seed() {
  local target=$1 name=$2
  shift 2
  printf "$@" > "$corpus/$target/$name"
}

# Line reader: a 5-byte head (buffer size and passing, read size, repeats,
# endOfFile pattern), then the file.
line_head() { printf '\x07\x00\x03\x00\x55'; }
for file in VEXTRL.CFG CALLERS.LOG; do
  { line_head; cat "$fixture/$file"; } > "$corpus/line_reader/$file"
done
{ printf '\x00\x02\x00\x00\xff'; cat "$fixture/CALLERS.LOG"; } \
  > "$corpus/line_reader/CALLERS.LOG.large-buffer"
{ printf '\x10\x00\x00\x08\x01'; printf 'x%.0s' {1..1000}; } \
  > "$corpus/line_reader/long-line"
# Passing over the lines before each stop: the same bytes, the top bit of
# the second byte set.
{ printf '\x07\x80\x03\x00\x55'; cat "$fixture/CALLERS.LOG"; } \
  > "$corpus/line_reader/CALLERS.LOG.passing"
{ printf '\x00\x82\x00\x00\xff'; cat "$fixture/CALLERS.LOG"; } \
  > "$corpus/line_reader/CALLERS.LOG.passing-large-buffer"
{ printf '\x10\x80\x00\x08\x01'; printf 'x%.0s' {1..1000}; } \
  > "$corpus/line_reader/long-line.passing"
seed line_reader crlf-no-final '\x01\x00\x01\x00\xff%b' 'ab\r\ncd'
seed line_reader lone-lf '\x02\x00\x00\x00\x00%b' 'ab\ncd\r\n'
seed line_reader cr-after-lf '\x03\x00\x02\x00\xaa%b' 'a\n\n\r\rb\r'
seed line_reader zero-bytes '\x02\x00\x01\x00\x0f%b' 'ab\n\0\0\rcd\r\0\n'
seed line_reader ctrl-z '\x04\x00\x00\x00\xf0%b' 'ab\r\ncd\x1aef\r\ngh'

# Numbers: texts for parseNumber; the first four bytes are also a float.
i=0
for text in '123' '  42abc' '12:30' '-7' '1.5E3' 'abc' ':5' '09' ' 25' '2 5' \
    '25 calls' '2.5' '3.5' '&H20' '&HFFFF' '&H8000' '&h7fff&' '&O17' '&777' \
    '12%' '1.5%' '40000%' '123456789012&' '1E400' '-1D-400' '.5' '-.25' \
    '1234567' '9999999' '10000000' '12345678' '.00000012' '32767.5' \
    '1234567890123456789012' '1e38' '3.4028236e38' '1.401298E-45'; do
  printf '%s' "$text" > "$corpus/number/text-$i"
  i=$((i + 1))
done
# Float bit patterns, little-endian: 1440, 0.5, -0.25, 1e7, 12345678,
# 1.2e-7, the smallest subnormal, the largest float.
for bits in '\x00\x00\xb4\x44' '\x00\x00\x00\x3f' '\x00\x00\x80\xbe' \
    '\x80\x96\x18\x4b' '\x4e\x61\x3c\x4b' '\x1c\xd6\x00\x34' \
    '\x01\x00\x00\x00' '\xff\xff\x7f\x7f'; do
  printf "$bits" > "$corpus/number/float-$i"
  i=$((i + 1))
done

# Whole runs: settings, caller log and user file joined by \x1f\x1e; in the
# log, 03/15/95 stands for today.
separator=$'\x1f\x1e'
run_seed() {
  local name=$1 settings=$2 log=$3 users=$4
  { cat "$settings"; printf '%s' "$separator"; cat "$log"
    if [ -n "$users" ]; then printf '%s' "$separator"; cat "$users"; fi
  } > "$corpus/run/$name"
}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
settings() {  # settings FILE USERDIR LOGDIR OUTPUT MAXCALLS LASTCALLERS
  printf 'Vextrel settings\r\n\r\n%s\r\n%s\r\n%s\r\nToday on the board\r\nPress Enter to continue\r\n%s\r\n%s\r\n' \
    "$2" "$3" "$4" "$5" "$6" > "$1"
}
run_seed worked-example "$fixture/VEXTRL.CFG" "$fixture/CALLERS.LOG" \
  "$fixture/USERS.DAT"
run_seed no-user-file "$fixture/VEXTRL.CFG" "$fixture/CALLERS.LOG" ""
settings "$tmp/last2" '' '' 'TODAY' '25' '2'
run_seed last-two-callers "$tmp/last2" "$fixture/CALLERS.LOG" \
  "$fixture/USERS.DAT"
settings "$tmp/small" 'SUB\' '' 'SUB\today' '1' '0'
run_seed small-table "$tmp/small" "$fixture/CALLERS.LOG" "$fixture/USERS.DAT"
printf 'Night Owl logged on at 03/15/95 23:50\r\nIncorrect password attempt\r\nIncorrect password attempt\r\nIncorrect password attempt\r\nEntered message to Sysop\r\nLoss of carrier detected\r\nNight Owl logged off at 03/15/95 00:10\r\n' \
  > "$tmp/log"
run_seed bad-passwords "$fixture/VEXTRL.CFG" "$tmp/log" "$fixture/USERS.DAT"
printf 'Vextrel settings\r\n\r\n\r\n' > "$tmp/short"
run_seed short-settings "$tmp/short" "$tmp/log" ""
