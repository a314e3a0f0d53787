#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time
# from a copy of its committed seed corpus (the committed corpus never
# grows). Prints per target the executions run and the crashes found, and
# exits non-zero when any target crashed; a crashing input is kept in
# build-fuzz/artifacts/.
#
#   scripts/fuzz.sh [seconds-per-target]      (default 30)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
build="$root/build-fuzz"
targets=(line_reader number run)

if ! command -v clang++ > /dev/null; then
  echo "fuzzing needs clang with libFuzzer:" \
    "apt-get install -y clang libclang-rt-14-dev" >&2
  exit 1
fi

cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXTREL_BUILD_FUZZERS=ON \
  -DVEXTREL_BUILD_TESTS=OFF > /dev/null
cmake --build "$build" -j "${VEXTREL_JOBS:-$(nproc)}" \
  --target "${targets[@]/#/fuzz_}" > /dev/null

# The run target's boards go where files are cheapest to write and sync,
# below a directory that goes away with this script, crash or no crash.
if [ -z "${TMPDIR:-}" ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/boards"
export TMPDIR="$work/boards"
mkdir -p "$build/artifacts"

# The figures also go to fuzz-summary.txt, which the reliability summary shows.
summary="$build/fuzz-summary.txt"
printf '%-18s %12s %8s\n' "fuzz target" executions crashes | tee "$summary"
failed=0
for target in "${targets[@]}"; do
  corpus="$work/$target/corpus"
  artifacts="$work/$target/artifacts"
  mkdir -p "$corpus" "$artifacts"
  cp "$root/fuzz/corpus/$target/"* "$corpus/"
  log="$work/$target/log"
  status=0
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=2048 \
    -timeout=30 -print_final_stats=1 -artifact_prefix="$artifacts/" \
    "$corpus" > "$log" 2>&1 || status=$?
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" |
    tail -1)
  crashes=$(find "$artifacts" -type f | wc -l)
  if [ "$status" -ne 0 ] && [ "$crashes" -eq 0 ]; then crashes=1; fi
  printf '%-18s %12s %8s\n' "fuzz_$target" "${executions:-?}" "$crashes" |
    tee -a "$summary"
  if [ "$crashes" -ne 0 ]; then
    failed=1
    cp "$artifacts/"* "$build/artifacts/" 2> /dev/null || true
    cp "$log" "$build/artifacts/fuzz_$target.log"
    tail -40 "$log" >&2
  fi
done

if [ "$failed" -ne 0 ]; then
  echo "crashing inputs and logs are in $build/artifacts/" >&2
fi
exit "$failed"
