#!/usr/bin/env bash
# Installs what is missing of the Debian packages the tests need, checks
# the formatting of the C++ files, then builds Vextrel and runs every test:
# the unit, end-to-end, installation and reliability tests; the whole suite
# again under AddressSanitizer and UndefinedBehaviorSanitizer; the reading
# and scanning tests, whose threads read ahead, under ThreadSanitizer; each
# fuzz target for a bounded time; valgrind memcheck on the end-to-end tests;
# then the reliability summary; the whole suite cross-built for 64-bit ARM
# Linux and run under qemu-user; and last the unit and end-to-end tests
# cross-built for Windows and run under wine.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# What the build and the tests need, from scripts/packages.txt.
scripts/install-packages.sh

# faketime's wrapper names its shared memory and semaphore after its process
# id; ones left by a killed run would make a later wrapper with the same id
# fail to start. Those whose process is gone, or is no faketime wrapper any
# more (its id taken again), are removed; a running wrapper's are left to it.
for file in /dev/shm/faketime_shm_* /dev/shm/sem.faketime_sem_*; do
  [ -e "$file" ] || continue
  pid=${file##*_}
  [[ $pid =~ ^[0-9]+$ ]] || continue
  if [ -d /proc/self ]; then
    [ "$(cat "/proc/$pid/comm" 2> /dev/null)" = faketime ] && continue
  elif kill -0 "$pid" 2> /dev/null; then
    continue
  fi
  rm -f "$file"
done

jobs=$(nproc)

echo "== Formatting of the C++ files"
scripts/check-format.sh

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

echo "== Unit and end-to-end tests cross-built for Windows and run under wine"
started=$SECONDS
cmake --preset windows
cmake --build --preset windows -j "$jobs"
ctest --preset windows -j "$jobs"
echo "The Windows build and tests took $((SECONDS - started)) s"
