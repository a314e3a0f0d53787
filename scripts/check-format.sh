#!/usr/bin/env bash
# Checks that every C++ file of the project is formatted as .clang-format
# says; lists those that are not and fails. Run scripts/check-format.sh --fix
# to format them in place.
#
#   scripts/check-format.sh [--fix]
#
# Environment:
#   CLANG_FORMAT   the clang-format to use (default clang-format-14, else
#                  clang-format)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

clang_format=${CLANG_FORMAT:-}
if [[ -z $clang_format ]]; then
  for candidate in clang-format-14 clang-format; do
    if command -v "$candidate" > /dev/null; then
      clang_format=$candidate
      break
    fi
  done
fi
if [[ -z $clang_format ]]; then
  echo "The format check needs clang-format: apt-get install -y clang-format" >&2
  exit 1
fi

# The C++ files git knows of, or all of them outside the build trees where
# this is no git checkout.
if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cc' '*.h')
else
  mapfile -t files < <(find . -path './build*' -prune -o \
                         \( -name '*.cc' -o -name '*.h' \) -print | sort)
fi

if [[ ${1:-} == --fix ]]; then
  "$clang_format" -i --style=file "${files[@]}"
  echo "formatted ${#files[@]} files with $("$clang_format" --version)"
  exit 0
fi

unformatted=()
for file in "${files[@]}"; do
  if ! "$clang_format" --style=file --dry-run --Werror "$file" \
       > /dev/null 2>&1; then
    unformatted+=("$file")
  fi
done
if ((${#unformatted[@]})); then
  echo "Not formatted as .clang-format says (scripts/check-format.sh --fix):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
echo "${#files[@]} C++ files formatted as .clang-format says"
