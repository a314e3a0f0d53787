#!/usr/bin/env bash
# Builds Vextrel and runs every test: the unit, end-to-end, installation and
# reliability tests; the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer; the reading and scanning tests, whose threads
# read ahead, under ThreadSanitizer; each fuzz target for a bounded time;
# valgrind memcheck on the end-to-end tests; then the reliability summary; and
# last the whole suite cross-built for 64-bit ARM Linux and run under qemu-user.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

missing=()
for tool in cmake g++ faketime clang++ clang++-14 valgrind \
    aarch64-linux-gnu-g++ qemu-aarch64; do
  command -v "$tool" > /dev/null || missing+=("$tool")
done
if ((${#missing[@]})); then
  echo "Missing: ${missing[*]}. On Debian:" >&2
  echo "  apt-get install -y cmake g++ libgtest-dev faketime clang libclang-rt-14-dev valgrind groff-base g++-aarch64-linux-gnu qemu-user" >&2
  exit 1
fi

jobs=$(nproc)

echo "== Release build and all tests"
cmake --preset release
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"

echo "== All tests built with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

echo "== The reading and scanning tests built with ThreadSanitizer"
cmake --preset tsan
cmake --build --preset tsan -j "$jobs"
ctest --preset tsan -j "$jobs"

echo "== Fuzzing from the committed seed corpus"
scripts/fuzz.sh "${VEXTREL_FUZZ_SECONDS:-30}"

echo "== valgrind memcheck on the end-to-end tests"
scripts/valgrind.sh

echo "== Reliability summary"
scripts/reliability.sh build

echo "== All tests cross-built for aarch64 and run under qemu-aarch64"
started=$SECONDS
cmake --preset aarch64
cmake --build --preset aarch64 -j "$jobs"
ctest --preset aarch64 -j "$jobs"
echo "The aarch64 build and tests took $((SECONDS - started)) s"
