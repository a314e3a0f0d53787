#!/usr/bin/env bash
# Builds a Debug build without sanitizers and runs the end-to-end tests with
# every run of the program under valgrind's memcheck. Exits non-zero on any
# valgrind error (a leak included) or failing test.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-valgrind"

if ! command -v valgrind > /dev/null; then
  echo "this check needs valgrind: apt-get install -y valgrind" >&2
  exit 1
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DVEXTREL_SANITIZE=OFF \
  > /dev/null
cmake --build "$build" -j "${VEXTREL_JOBS:-$(nproc)}" --target e2e_tests > /dev/null

# The test support starts the program behind these words; memcheck's own
# report goes to the test's captured output, and its exit status 99 fails
# the test.
# The suppressions name the one block the C++ runtime linked into the
# program keeps to the end on purpose.
export VEXTREL_TEST_WRAPPER="valgrind --tool=memcheck --quiet \
  --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=all \
  --track-origins=yes --suppressions=$root/scripts/valgrind.supp"
"$build/tests/e2e_tests" --gtest_brief=1
echo "valgrind memcheck: end-to-end tests clean"
