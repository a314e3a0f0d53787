#!/usr/bin/env bash
# scripts/failed-tests.sh on the output of a made-up ctest run: it names
# each failed, crashed, timed-out and unrun test with the last 40 lines of
# its output, and no test that passed or was skipped.
# Usage: failed_tests_test.sh SOURCE_DIR
set -euo pipefail

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

long_output=$(seq -f 'line %g' 1 45)
cat > "$scratch/ctest.txt" <<EOF_RUN
Test project /build
        Start  1: Good.Case
        Start  2: Bad.Case
  1/7 Test  #1: Good.Case ........................   Passed    0.01 sec
        Start  3: Crash.Case
  2/7 Test  #2: Bad.Case .........................***Failed    0.20 sec
$long_output

  3/7 Test  #3: Crash.Case .......................***Exception: SegFault  0.01 sec
Running main()
        Start  4: Skip.Case
  4/7 Test  #4: Skip.Case ........................***Skipped   0.01 sec
skipped: no pseudo-terminal
  5/7 Test  #5: Failed.ButPassed .................   Passed    0.01 sec
  6/7 Test  #6: Slow.Case ........................***Timeout 600.00 sec
still going
  7/7 Test  #7: Missing.Case .....................***Not Run   0.00 sec

57% tests passed, 3 tests failed out of 7

The following tests FAILED:
	  2 - Bad.Case (Failed)
EOF_RUN

{
  echo "    Test  #2: Bad.Case ***Failed    0.20 sec"
  seq -f '      line %g' 7 45
  echo "      "
  echo "    Test  #3: Crash.Case ***Exception: SegFault  0.01 sec"
  echo "      Running main()"
  echo "    Test  #6: Slow.Case ***Timeout 600.00 sec"
  echo "      still going"
  echo "    Test  #7: Missing.Case ***Not Run   0.00 sec"
  echo "      "
} > "$scratch/want.txt"

sh "$1/scripts/failed-tests.sh" "$scratch/ctest.txt" > "$scratch/got.txt"
if ! diff -u "$scratch/want.txt" "$scratch/got.txt" >&2; then
  echo "FAIL: the failed tests above differ from what the run holds" >&2
  exit 1
fi
echo "failed-tests.sh named the failed tests with their output"
