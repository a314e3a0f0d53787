#!/usr/bin/env bash
# Installs what is missing of the Debian packages the tests need, then runs
# every stage of the tests, each whether or not an earlier one failed:
#
#   format       the formatting of the C++ files (clang-format 14)
#   release      the release build and all its tests: unit, end-to-end,
#                installation and reliability
#   asan         all tests built with AddressSanitizer and
#                UndefinedBehaviorSanitizer
#   tsan         every test of the layers with threads (platform, logscan,
#                calls), built with ThreadSanitizer and -Wthread-safety
#   fuzz         each fuzz target for a bounded time from its seed corpus
#   valgrind     valgrind memcheck on the end-to-end tests
#   reliability  the figures of the reliability tests of the release build
#   aarch64      all tests cross-built for 64-bit ARM Linux, under qemu-aarch64
#   armhf        all tests cross-built for 32-bit ARM Linux, under qemu-arm
#   windows      the unit and end-to-end tests cross-built for Windows, under
#                wine
#
# and ends with a summary of each stage: passed, failed, or skipped and why,
# and the failed tests of each failed stage with the end of their output.
# Exits 1 when the install or any stage failed.
#
#   scripts/run-tests.sh [STAGE...]   the stages named, or every stage
#
# VEXTREL_JOBS sets how many compilers and tests run at once (default: every
# processor); VEXTREL_FUZZ_SECONDS the time of each fuzz target (30).
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

all_stages=(format release asan tsan fuzz valgrind reliability aarch64 armhf
  windows)
for stage in "$@"; do
  if ! [[ " ${all_stages[*]} " == *" $stage "* ]]; then
    echo "No stage $stage; the stages are: ${all_stages[*]}" >&2
    exit 2
  fi
done
wanted=("${@:-${all_stages[@]}}")

jobs=${VEXTREL_JOBS:-$(nproc)}
if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
  echo "VEXTREL_JOBS must be a number of jobs, such as 2, not \"$jobs\"" >&2
  exit 2
fi
export VEXTREL_JOBS=$jobs

summary=()
failures=0
passes=0
skips=0

# Adds one line to the summary: stage, outcome, seconds or reason.
note() {
  summary+=("$(printf '  %-12s %-8s %s' "$1" "$2" "$3")")
  case $2 in
    passed) passes=$((passes + 1)) ;;
    failed) failures=$((failures + 1)) ;;
    skipped) skips=$((skips + 1)) ;;
  esac
}

# The first of the commands $@ that is not installed, or "".
missing_command() {
  local command
  for command in "$@"; do
    if ! command -v "$command" > /dev/null; then
      echo "$command"
      return
    fi
  done
}

# Runs stage $1 (the shell function stage_$1), stopping it at its first
# failing command, unless it was not asked for or a command it needs, among
# the rest of the arguments, is missing.
run_stage() {
  local stage=$1 status started absent
  shift
  if ! [[ " ${wanted[*]} " == *" $stage "* ]]; then
    note "$stage" skipped "not asked for"
    return
  fi
  absent=$(missing_command "$@")
  if [ -n "$absent" ]; then
    echo "== $stage: skipped, $absent is not installed"
    note "$stage" skipped "$absent is not installed"
    return
  fi
  echo "== $stage"
  started=$SECONDS
  (
    set -e
    "stage_$stage"
  )
  status=$?
  if [ "$status" -eq 0 ]; then
    note "$stage" passed "$((SECONDS - started)) s"
  else
    echo "== $stage failed (exit status $status)"
    note "$stage" failed "$((SECONDS - started)) s, exit status $status"
  fi
}

# The output of the stages' test runs, and what the summary repeats of it.
reports=$(mktemp -d)
trap 'rm -rf "$reports"' EXIT

# A preset's configure, build and test. The tests' output is kept in
# $reports/$1 for the summary.
preset() {
  cmake --preset "$1"
  cmake --build --preset "$1" -j "$jobs"
  ctest --preset "$1" -j "$jobs" 2>&1 | tee "$reports/$1"
}

stage_format() { scripts/check-format.sh; }
stage_release() { preset release; }
stage_asan() { preset asan; }
stage_tsan() { preset tsan; }
stage_fuzz() { scripts/fuzz.sh "${VEXTREL_FUZZ_SECONDS:-30}"; }
stage_valgrind() { scripts/valgrind.sh; }
stage_reliability() {
  if [ ! -f build/CTestTestfile.cmake ]; then
    echo "no release build with tests in build/: the release stage makes it"
    return 1
  fi
  scripts/reliability.sh build
}
stage_aarch64() { preset aarch64; }
stage_armhf() { preset armhf; }
stage_windows() { preset windows; }

# What the build and the tests need, from scripts/packages.txt; a stage
# whose tools are still missing then is skipped, and the run fails.
echo "== Installing what the tests need (scripts/packages.txt)"
if scripts/install-packages.sh; then
  installed=passed
else
  installed=failed
  failures=$((failures + 1))
fi

run_stage format clang-format-14
run_stage release cmake c++
run_stage asan cmake clang++-14
run_stage tsan cmake clang++-14
run_stage fuzz cmake clang++
run_stage valgrind cmake c++ valgrind
run_stage reliability ctest
run_stage aarch64 cmake aarch64-linux-gnu-g++ qemu-aarch64
run_stage armhf cmake arm-linux-gnueabihf-g++ qemu-arm
run_stage windows cmake x86_64-w64-mingw32-g++-posix /usr/lib/wine/wine64

echo
echo "== Summary ($jobs jobs at once)"
printf '  %-12s %s\n' install "$installed"
printf '%s\n' "${summary[@]}"
# Each failed stage's failed tests again, with the end of their output, so
# that the end of the log tells what failed in every stage.
for line in "${summary[@]}"; do
  read -r stage outcome _ <<< "$line"
  if [ "$outcome" = failed ] && [ -s "$reports/$stage" ]; then
    echo "== $stage: failed tests"
    scripts/failed-tests.sh "$reports/$stage"
  fi
done
echo "Stages: $passes passed, $failures failed, $skips skipped"
((failures == 0)) || exit 1
