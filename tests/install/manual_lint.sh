#!/usr/bin/env bash
# Formats the manual page with every warning on and fails on any message or
# failure: groff -man -ww, and also mandoc -T lint where mandoc is installed.
# Exits 77 (skipped) where neither is installed.
# Usage: manual_lint.sh PAGE
set -euo pipefail

page=$1
checked=no
failed=no

# Runs one checker; any output or a failing status fails the page.
check_with() {
  local output status=0
  output=$("$@" 2>&1) || status=$?
  if [ -n "$output" ] || [ "$status" -ne 0 ]; then
    echo "FAIL: $* (status $status):" >&2
    echo "$output" >&2
    failed=yes
  fi
  checked=yes
}

if command -v groff > /dev/null; then
  check_with groff -man -ww -z "$page"
fi
if command -v mandoc > /dev/null; then
  check_with mandoc -T lint "$page"
fi

if [ "$checked" = no ]; then
  echo "SKIP: neither groff nor mandoc is installed (Debian: groff-base)"
  exit 77
fi
if [ "$failed" = yes ]; then
  exit 1
fi
echo "$page formats without warnings"
