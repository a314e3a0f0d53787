#!/usr/bin/env bash
# Builds Vextrel and runs every test.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"

if ! command -v faketime > /dev/null; then
  echo "The end-to-end tests need faketime: apt-get install -y faketime" >&2
  exit 1
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
