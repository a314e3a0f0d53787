#!/usr/bin/env bash
# Measures Vextrel on large generated boards (see docs/speed.md): a board
# with a caller log of about 100 MB and one with ten times the log, both
# with a user file of 50,000 records and 3,000 calls today.
#
#   scripts/benchmark.sh [BOARD_DIRECTORY]     boards go to build/bench by default
#
# Environment:
#   VEXTREL_BUILD_DIR   the Release build directory (default build)
#   VEXTREL_BENCH_RUNS  timed runs per command on the 100 MB board (default 30)
#   VEXTREL_BENCH_ROUNDS  rounds those runs are split into (default 5)
#   VEXTREL_REFERENCE   another vextrel binary, for instance one built from an
#                       older commit: its bulletins of the 100 MB board must be
#                       the same bytes
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${VEXTREL_BUILD_DIR:-$root/build}
boards=${1:-$build/bench}
runs=${VEXTREL_BENCH_RUNS:-30}
rounds=${VEXTREL_BENCH_ROUNDS:-5}
seed=1

for tool in hyperfine /usr/bin/time; do
  if ! command -v "$tool" > /dev/null; then
    echo "The benchmark needs $tool: apt-get install -y hyperfine time" >&2
    exit 1
  fi
done

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
      -DVEXTREL_BUILD_BENCHMARK=ON > /dev/null
cmake --build "$build" --target vextrel make_board location_pass first_byte \
      -j "$(nproc)" > /dev/null
vextrel=$build/vextrel
mkdir -p "$boards"
boards=$(cd "$boards" && pwd)

# A board is made again when the generator, the seed or the day changed.
make_board() {
  local dir=$1 scale=$2
  local stamp
  stamp="seed $seed scale $scale day $(date +%F) $(cksum < "$build/bench/make_board")"
  if [[ -f $dir/STAMP && $(cat "$dir/STAMP") == "$stamp" ]]; then return; fi
  rm -rf "$dir"
  mkdir -p "$dir"
  "$build/bench/make_board" "$dir" --seed "$seed" --scale "$scale" > /dev/null
  echo "$stamp" > "$dir/STAMP"
}

# The example board of the README, its log dated today.
make_example() {
  local dir=$1
  rm -rf "$dir"
  cp -r "$root/examples/board" "$dir"
  sed -e "s|@TODAY@|$(date +%m/%d/%y)|g" \
      -e "s|@YESTERDAY@|$(date -d yesterday +%m/%d/%y)|g" \
      "$dir/CALLERS.LOG.in" > "$dir/CALLERS.LOG"
  rm "$dir/CALLERS.LOG.in"
}

echo "Generating the boards in $boards ..."
make_board "$boards/board-100mb" 1
make_board "$boards/board-1gb" 10
make_example "$boards/example"

grep_keywords="grep -c -F -e 'logged on' -e 'Downloaded file:' -e 'Uploaded file:'"
grep_keywords+=" -e 'Entered message' -e 'NEW USER added'"
grep_keywords+=" -e 'Loss of carrier detected' -e 'logged off'"
grep_keywords+=" -e 'Incorrect password attempt' CALLERS.LOG"

# The median of each command of a hyperfine CSV file, in milliseconds.
medians() { awk -F, 'NR > 1 { printf "%.1f\n", $4 * 1000 }' "$1"; }

# The median of numbers, one a line, with $1 decimals.
median_of() {
  sort -n | awk -v d="$1" '{ v[NR] = $1 } END {
    printf "%.*f", d, NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# "met" or "MISSED" for a value against an upper bound.
verdict() { awk -v v="$1" -v t="$2" 'BEGIN { print (v <= t ? "met" : "MISSED") }'; }

peak_rss_mib() {
  (cd "$1" && /usr/bin/time -v "$vextrel" 2>&1 > /dev/null) |
    awk '/Maximum resident set size/ { printf "%.1f", $NF / 1024 }'
}

# Times vextrel, wc -l, grep -c -F and cat on one board. The machine's load
# drifts, so the runs are split into rounds that time each command in turn;
# a figure is the median of its rounds' medians, and a ratio the median of
# the rounds' ratios.
time_board() {
  local dir=$1 runs=$2 rounds=$3
  local per_round=$(( (runs + rounds - 1) / rounds ))
  local all=$dir/timings-rounds.txt
  : > "$all"
  for (( round = 1; round <= rounds; round++ )); do
    local csv=$dir/timings.csv catcsv=$dir/timings-cat.csv
    (cd "$dir" &&
       hyperfine -N --style basic --output=pipe --warmup 1 --runs "$per_round" \
         --export-csv "$csv" \
         -n vextrel "$vextrel" \
         -n "wc -l" "wc -l CALLERS.LOG" \
         -n "grep -c -F" "$grep_keywords" > /dev/null &&
       hyperfine -N --style basic --output=null --warmup 1 --runs "$per_round" \
         --export-csv "$catcsv" -n "cat" "cat CALLERS.LOG" > /dev/null)
    echo "$(medians "$csv" | paste -sd ' ') $(medians "$catcsv")" >> "$all"
  done
  # $all has a line per round: vextrel, wc, grep and cat, in milliseconds.
  local times=()
  for column in 1 2 3 4; do
    times+=("$(awk -v c="$column" '{ print $c }' "$all" | median_of 1)")
  done
  local by_grep by_wc
  by_grep=$(awk '{ printf "%.4f\n", $1 / $3 }' "$all" | median_of 2)
  by_wc=$(awk '{ printf "%.4f\n", $1 / $2 }' "$all" | median_of 2)
  local rss
  rss=$(peak_rss_mib "$dir")
  local size lines
  size=$(stat -c %s "$dir/CALLERS.LOG")
  lines=$(wc -l < "$dir/CALLERS.LOG")
  echo
  echo "$(basename "$dir"): CALLERS.LOG of $size bytes and $lines lines," \
       "USERS.DAT of $(( $(stat -c %s "$dir/USERS.DAT") / 256 )) records"
  printf '  %-12s %9s ms\n' vextrel "${times[0]}" "wc -l" "${times[1]}" \
         "grep -c -F" "${times[2]}" "cat" "${times[3]}"
  printf '  vextrel / grep  %6s   (at most 1.0: %s)\n' "$by_grep" \
         "$(verdict "$by_grep" 1.0)"
  printf '  vextrel / wc    %6s   (at most 4: %s)\n' "$by_wc" \
         "$(verdict "$by_wc" 4)"
  printf '  peak RSS        %6s MiB (at most 16 MiB: %s)\n' "$rss" \
         "$(verdict "$rss" 16)"
}

echo "Timing ($runs runs in $rounds rounds on the 100 MB board, 3 on the 1 GB board) ..."
time_board "$boards/board-100mb" "$runs" "$rounds"
time_board "$boards/board-1gb" 3 3

echo
location_pass=$("$build/bench/location_pass" "$boards/board-100mb")
echo "$location_pass" | sed 's/^/  /'
location_ratio=$(echo "$location_pass" | awk -F': ' '/5000 \/ 500/ { print $2 }')
echo "  (5000 / 500 calls at most 3: $(verdict "$location_ratio" 3))"

(cd "$boards/example" &&
   hyperfine -N --style basic --output=pipe --warmup 20 --runs 200 \
     --export-csv "$boards/example/timings.csv" -n vextrel "$vextrel" \
     > /dev/null)
example_ms=$(medians "$boards/example/timings.csv")
first_byte=$("$build/bench/first_byte" "$boards/example" "$vextrel")
first_byte_ms=$(echo "$first_byte" | awk '{ print $4 }')
echo
printf '  example board: %s ms per whole run; %s\n' "$example_ms" "$first_byte"
printf '  (first byte under 5 ms: %s)\n' "$(verdict "$first_byte_ms" 5)"

# Both boards hold the same calls of today, so their bulletins must match;
# a reference binary must write the same bulletins of the 100 MB board.
echo
for dir in board-100mb board-1gb; do
  (cd "$boards/$dir" && "$vextrel" > /dev/null)
done
for bulletin in TODAY.BBS TODAY.ANS; do
  cmp "$boards/board-100mb/$bulletin" "$boards/board-1gb/$bulletin"
done
echo "  bulletins of both boards: the same"
if [[ -n ${VEXTREL_REFERENCE:-} ]]; then
  reference=$boards/reference
  rm -rf "$reference"
  mkdir -p "$reference"
  cp "$boards/board-100mb/"{CALLERS.LOG,USERS.DAT,VEXTRL.CFG} "$reference/"
  (cd "$reference" && "$VEXTREL_REFERENCE" > /dev/null)
  for bulletin in TODAY.BBS TODAY.ANS; do
    cmp "$boards/board-100mb/$bulletin" "$reference/$bulletin"
  done
  echo "  bulletins of $VEXTREL_REFERENCE: the same"
fi

echo
echo "Machine: $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
