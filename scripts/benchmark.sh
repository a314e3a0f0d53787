#!/usr/bin/env bash
# Measures Vextrel on large generated boards (see docs/speed.md): two boards
# with a caller log of about 100 MB, one with its logon dates in order and
# one with them drawn at random (today's calls spread through the log), and
# one with ten times the date-ordered log, all with a user file of 50,000
# records and 3,000 calls today.
#
#   scripts/benchmark.sh [BOARD_DIRECTORY]     boards go to build/bench by default
#
# Each board is timed on all the CPUs, on two and on one (taskset), against
# wc -l on the same CPUs: a round times vextrel and wc -l in turn on one set
# of CPUs, the next round on the next set where the host has more, and a
# ratio is the median of the rounds' ratios.
#
# Environment:
#   VEXTREL_BUILD_DIR     the Release build directory (default build)
#   VEXTREL_BENCH_ROUNDS  rounds for each board and CPU set (default 9)
#   VEXTREL_BENCH_RUNS    runs of each command in a round (default 5)
#   VEXTREL_BENCH_CALLGRIND  0 to leave out the instruction counts (valgrind)
#   VEXTREL_REFERENCE     another vextrel binary, for instance one built from an
#                         older commit: timed in the same rounds, its bulletins
#                         of both 100 MB boards must be the same bytes, and its
#                         instruction counts are printed beside this build's
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${VEXTREL_BUILD_DIR:-$root/build}
boards=${1:-$build/bench}
rounds=${VEXTREL_BENCH_ROUNDS:-9}
runs=${VEXTREL_BENCH_RUNS:-5}
callgrind=${VEXTREL_BENCH_CALLGRIND:-1}
reference=${VEXTREL_REFERENCE:-}
seed=1

for tool in hyperfine /usr/bin/time taskset; do
  if ! command -v "$tool" > /dev/null; then
    echo "The benchmark needs $tool: apt-get install -y hyperfine time util-linux" >&2
    exit 1
  fi
done
if [[ $callgrind != 0 ]] && ! command -v valgrind > /dev/null; then
  echo "The instruction counts need valgrind: apt-get install -y valgrind" \
       "(or VEXTREL_BENCH_CALLGRIND=0)" >&2
  exit 1
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
      -DVEXTREL_BUILD_BENCHMARK=ON > /dev/null
cmake --build "$build" --target vextrel make_board location_pass first_byte \
      -j "$(nproc)" > /dev/null
vextrel=$build/vextrel
mkdir -p "$boards"
boards=$(cd "$boards" && pwd)

# A board is made again when the generator, its options or the day changed.
make_board() {
  local dir=$1
  shift
  local stamp
  stamp="seed $seed $* day $(date +%F) $(cksum < "$build/bench/make_board")"
  if [[ -f $dir/STAMP && $(cat "$dir/STAMP") == "$stamp" ]]; then return; fi
  rm -rf "$dir"
  mkdir -p "$dir"
  "$build/bench/make_board" "$dir" --seed "$seed" "$@" > /dev/null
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
make_board "$boards/board-100mb" --scale 1 --order date
make_board "$boards/board-100mb-random" --scale 1 --order random
make_board "$boards/board-1gb" --scale 10 --order date
make_example "$boards/example"

# Puts the log $1 in the page cache as a board's host mostly holds it: read
# back from the disk, not as just written. How the kernel holds a file's
# pages (as written or as read, in folios of what size) moves the time of
# reading it, that of wc -l too, by a third and more here, so every run starts
# from the same state.
settle_in_cache() {
  sync "$1"
  dd if="$1" iflag=nocache count=0 status=none
  cat "$1" > /dev/null
}
for log in "$boards"/board-*/CALLERS.LOG; do settle_in_cache "$log"; done

# The median of numbers, one a line, with $1 decimals.
median_of() {
  sort -g | awk -v d="$1" '{ v[NR] = $1 } END {
    printf "%.*f", d, NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# The lowest and highest of numbers, one a line, as "LOW to HIGH".
range_of() {
  sort -g | awk -v d="$1" 'NR == 1 { low = $1 } { high = $1 } END {
    printf "%.*f to %.*f", d, low, d, high }'
}

# "met" or "MISSED" for a value against an upper bound.
verdict() { awk -v v="$1" -v t="$2" 'BEGIN { print (v <= t ? "met" : "MISSED") }'; }

# The CPUs this process may run on, one a line.
allowed_cpus() {
  taskset -cp $$ | sed 's/.*: //' | tr ',' '\n' | awk -F- '{
    if (NF == 1) print $1; else for (c = $1; c <= $2; c++) print c }'
}
mapfile -t cpus < <(allowed_cpus)

# The CPU set of round $2 (from 0) for $1 CPUs: all of them, or the round's
# own pair or single CPU, turning through those the host has.
cpu_set() {
  local count=$1 round=$2
  if [[ $count == all || ${#cpus[@]} -lt $count ]]; then
    local IFS=,
    echo "${cpus[*]}"
    return
  fi
  local sets=$(( ${#cpus[@]} / count ))
  local first=$(( (round % sets) * count ))
  local IFS=,
  echo "${cpus[*]:first:count}"
}

# Times wc -l, vextrel and the reference, if any, on board $1 held to $2
# CPUs ("all", 2 or 1), in rounds; prints "VEXTREL_MS WC_MS RATIO LOW TO
# HIGH REFERENCE_RATIO" from the medians of the rounds (the last "-"
# without a reference).
time_pairs() {
  local dir=$1 count=$2
  local all=$dir/pairs-$count.txt csv=$dir/pairs.csv
  local commands=(-n "wc -l" "wc -l CALLERS.LOG" -n vextrel "$vextrel")
  if [[ -n $reference ]]; then commands+=(-n reference "$reference"); fi
  : > "$all"
  for (( round = 0; round < rounds; round++ )); do
    local set
    set=$(cpu_set "$count" "$round")
    (cd "$dir" &&
       taskset -c "$set" hyperfine -N --style basic --output=pipe --warmup 1 \
         --runs "$runs" --export-csv "$csv" "${commands[@]}" > /dev/null 2>&1)
    awk -F, 'NR > 1 { printf "%.3f ", $4 * 1000 } END { print "" }' "$csv" \
      >> "$all"
  done
  local vextrel_ms wc_ms ratio range reference_ratio=-
  wc_ms=$(awk '{ print $1 }' "$all" | median_of 1)
  vextrel_ms=$(awk '{ print $2 }' "$all" | median_of 1)
  ratio=$(awk '{ printf "%.4f\n", $2 / $1 }' "$all" | median_of 2)
  range=$(awk '{ printf "%.4f\n", $2 / $1 }' "$all" | range_of 2)
  if [[ -n $reference ]]; then
    reference_ratio=$(awk '{ printf "%.4f\n", $3 / $1 }' "$all" | median_of 2)
  fi
  echo "$vextrel_ms $wc_ms $ratio $range $reference_ratio"
}

peak_rss_mib() {
  (cd "$1" && /usr/bin/time -v "$vextrel" 2>&1 > /dev/null) |
    awk '/Maximum resident set size/ { printf "%.1f", $NF / 1024 }'
}

# The instructions a run of program $2 executes on board $1, in millions.
instructions() {
  local dir=$1 program=$2 work
  work=$(mktemp -d)
  cp "$dir/"{CALLERS.LOG,USERS.DAT,VEXTRL.CFG} "$work/"
  (cd "$work" &&
     valgrind --tool=callgrind --callgrind-out-file="$work/out" "$program" \
       > /dev/null 2> "$work/log")
  awk '/Collected/ { printf "%.0f", $NF / 1e6 }' "$work/log"
  rm -rf "$work"
}

# The goals on two CPUs and on one, by board.
declare -A goal_two=([board-100mb]=2.0 [board-100mb-random]=3.0)
declare -A goal_one=([board-100mb]=3.0 [board-100mb-random]=4.0)

echo "Timing: $rounds rounds of $runs runs of vextrel and wc -l on each board" \
     "and CPU set ..."
for name in board-100mb board-100mb-random; do
  dir=$boards/$name
  echo
  echo "$name: CALLERS.LOG of $(stat -c %s "$dir/CALLERS.LOG") bytes and" \
       "$(wc -l < "$dir/CALLERS.LOG") lines, USERS.DAT of" \
       "$(( $(stat -c %s "$dir/USERS.DAT") / 256 )) records"
  for count in all 2 1; do
    read -r vextrel_ms wc_ms ratio low _ high before < \
      <(time_pairs "$dir" "$count")
    case $count in
      all) label="all ${#cpus[@]} CPUs"; goal="" ;;
      2) label="2 CPUs"; goal=${goal_two[$name]} ;;
      1) label="1 CPU"; goal=${goal_one[$name]} ;;
    esac
    line=$(printf '  %-12s vextrel %7s ms  wc -l %7s ms  vextrel / wc %5s (%s to %s)' \
           "$label" "$vextrel_ms" "$wc_ms" "$ratio" "$low" "$high")
    if [[ -n $goal ]]; then
      line+=$(printf '  (at most %s: %s)' "$goal" "$(verdict "$ratio" "$goal")")
    fi
    if [[ -n $reference ]]; then line+="  reference / wc $before"; fi
    echo "$line"
  done
  rss=$(peak_rss_mib "$dir")
  printf '  peak RSS %s MiB (at most 16 MiB: %s)\n' "$rss" "$(verdict "$rss" 16)"
  if [[ $callgrind != 0 ]]; then
    counts="this build $(instructions "$dir" "$vextrel") million"
    if [[ -n $reference ]]; then
      counts+=", $reference $(instructions "$dir" "$reference") million"
    fi
    echo "  instructions (callgrind): $counts"
  fi
done

dir=$boards/board-1gb
read -r vextrel_ms wc_ms ratio low _ high _ < \
  <(rounds=3 runs=3 reference='' time_pairs "$dir" all)
echo
echo "board-1gb: CALLERS.LOG of $(stat -c %s "$dir/CALLERS.LOG") bytes"
printf '  all %s CPUs   vextrel %7s ms  wc -l %7s ms  vextrel / wc %5s (%s to %s)\n' \
       "${#cpus[@]}" "$vextrel_ms" "$wc_ms" "$ratio" "$low" "$high"
rss=$(peak_rss_mib "$dir")
printf '  peak RSS %s MiB (at most 16 MiB: %s)\n' "$rss" "$(verdict "$rss" 16)"

echo
location_pass=$("$build/bench/location_pass" "$boards/board-100mb")
echo "$location_pass" | sed 's/^/  /'
location_ratio=$(echo "$location_pass" | awk -F': ' '/5000 \/ 500/ { print $2 }')
echo "  (5000 / 500 calls at most 3: $(verdict "$location_ratio" 3))"

(cd "$boards/example" &&
   hyperfine -N --style basic --output=pipe --warmup 20 --runs 200 \
     --export-csv "$boards/example/timings.csv" -n vextrel "$vextrel" \
     > /dev/null 2>&1)
example_ms=$(awk -F, 'NR > 1 { printf "%.1f", $4 * 1000 }' \
             "$boards/example/timings.csv")
first_byte=$("$build/bench/first_byte" "$boards/example" "$vextrel")
first_byte_ms=$(echo "$first_byte" | awk '{ print $4 }')
echo
printf '  example board: %s ms per whole run; %s\n' "$example_ms" "$first_byte"
printf '  (first byte under 5 ms: %s)\n' "$(verdict "$first_byte_ms" 5)"
if [[ -n $reference ]]; then
  reference_first=$("$build/bench/first_byte" "$boards/example" "$reference")
  echo "  $reference: $reference_first"
fi

# The date-ordered boards hold the same calls of today, so their bulletins
# must match; a reference binary must write the same bulletins of both
# 100 MB boards.
echo
for name in board-100mb board-100mb-random board-1gb; do
  (cd "$boards/$name" && "$vextrel" > /dev/null)
done
for bulletin in TODAY.BBS TODAY.ANS; do
  cmp "$boards/board-100mb/$bulletin" "$boards/board-1gb/$bulletin"
done
echo "  bulletins of board-100mb and board-1gb: the same"
if [[ -n $reference ]]; then
  for name in board-100mb board-100mb-random; do
    work=$boards/reference
    rm -rf "$work"
    mkdir -p "$work"
    cp "$boards/$name/"{CALLERS.LOG,USERS.DAT,VEXTRL.CFG} "$work/"
    (cd "$work" && "$reference" > /dev/null)
    for bulletin in TODAY.BBS TODAY.ANS; do
      cmp "$boards/$name/$bulletin" "$work/$bulletin"
    done
    echo "  bulletins of $name by $reference: the same"
  done
  rm -rf "$boards/reference"
fi

echo
echo "Machine: $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')," \
     "load average $(cut -d' ' -f1-3 /proc/loadavg)"
