#!/bin/sh
# Prints the failed tests of a ctest run from its output, each with the last
# 40 lines of its own output, which ctest prints below the line that ends
# the test. Skipped tests are not failed ones.
#
#   scripts/failed-tests.sh CTEST_OUTPUT
set -eu

awk '
  # The kept lines of the failed test above, the last 40 of its output.
  function flush(  first, i) {
    first = kept > 40 ? kept - 39 : 1
    for (i = first; i <= kept; i++) print "      " lines[i]
    kept = 0
  }
  /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / || /^ *Start +[0-9]+: / ||
      /^[0-9]+% tests passed/ {
    flush()
    failed = $0 ~ /\*\*\*|Failed|Timeout/ && $0 !~ / Passed |\*\*\*Skipped/
    if (failed) {
      sub(/^ *[0-9]+\/[0-9]+ /, "")
      gsub(/ \.\.\.+/, " ")
      print "    " $0
    }
    next
  }
  failed { lines[++kept] = $0 }
  END { flush() }
' "$1"
