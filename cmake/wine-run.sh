#!/bin/sh
# Runs a Windows program under wine in a prefix of the build tree's own.
#
#   wine-run.sh PREFIX WINE [--faketime PRELOAD] PROGRAM [ARGUMENT...]
#
# The prefix is made on first use, once however many programs start at the
# same time. With --faketime, the program and every program it starts (wine
# hands its own environment on to them) have the libraries of PRELOAD
# preloaded (faketime's and the one that keeps its state inside each process,
# out of /dev/shm: see cmake/faketime.cmake),
# reading the fake time from a file of their own whose host path is in
# VEXTREL_FAKETIME_FILE: a program's clock is the real one when the file is
# absent as it starts, and starts at the time the file names when it is
# there (faketime's "@YYYY-MM-DD hh:mm:ss"). Wine starts a program's
# children from its own environment, not from the one they are given, so a
# test that fakes the date of one run writes that file before starting it.
# Each process reads the file once and keeps what it found (faketime's
# cache): faketime reading it anew at every look at the clock is not safe
# with threads, and a look from one thread then finds the real time.
#
# Every program of the prefix talks to one wine server, which this starts
# for them, on the real clock, to stay 30 seconds after its last program
# ends. Debian's wineserver otherwise ends the moment no program is left,
# and a program that reaches it just then loses its connection before it
# runs: wine prints "wine client error:0: recvmsg: Connection reset by peer",
# or nothing at all, and fails. Many short test programs, some at once and
# some one after another, meet that moment.
#
# Rarely, about once in several thousand starts, wine still fails a start
# with its server running, printing nothing.
#
# A start that wine itself failed is tried again, up to three tries: the
# status is not 0 and the program wrote nothing (the programs run here,
# GoogleTest's and vextrel.exe, always say why they fail) or only wine's own
# words about its server and its error messages. Each such start is told on standard error, with
# wine's exit status, what it printed and the state of the server. A program
# that ran and failed is never run again.
#
# The program's output and error output go to a file, shown once it ends:
# wine's own background processes, which the first program of a session
# starts, inherit them and outlive it, and would keep a pipe open long
# after the program is done.
set -eu

prefix=$1
wine=$2
shift 2

export WINEPREFIX="$prefix"
# Wine's own error messages, and none of its other messages.
export WINEDEBUG="${WINEDEBUG:--all,err+all}"
# No desktop menus, and no offer to install Mono or Gecko.
export WINEDLLOVERRIDES="winemenubuilder.exe,mscoree,mshtml=d"

server="$(dirname "$wine")/wineserver"
[ -x "$server" ] || server=wineserver
linger=30
tries=3

# Starts the prefix's server unless one runs; sets $server_state to what it
# found. A server that cannot start is left to wine, which says why.
start_server() {
  server_status=0
  "$server" -p"$linger" < /dev/null > /dev/null 2>&1 9>&- || server_status=$?
  case $server_status in
    0) server_state="no wine server was running; one is now" ;;
    2) server_state="a wine server is running" ;;
    *) server_state="wineserver -p$linger failed with status $server_status" ;;
  esac
}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/vextrel-wine-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

mkdir -p "$(dirname "$prefix")"
(
  flock 9
  if [ ! -f "$prefix/system.reg" ]; then
    if ! "$wine" wineboot --init > "$scratch/wineboot" 2>&1 9>&-; then
      echo "wine-run.sh: wineboot --init could not make the prefix $prefix:" >&2
      cat "$scratch/wineboot" >&2
      exit 1
    fi
    # Until the new prefix is written out in full.
    "$server" -w
  fi
  start_server
) 9> "$prefix.lock"

faketime_preload=""
if [ "${1:-}" = "--faketime" ]; then
  faketime_preload=$2
  shift 2
fi

# Runs the program once, its output to $scratch/output; sets $status.
run_once() {
  status=0
  if [ -n "$faketime_preload" ]; then
    (
      unset FAKETIME_SHARED
      LD_PRELOAD="$faketime_preload" FAKETIME_TIMESTAMP_FILE="$scratch/clock" \
        FAKETIME_CACHE_DURATION=86400 FAKETIME_DONT_FAKE_MONOTONIC=1 \
        VEXTREL_FAKETIME_FILE="$scratch/clock" \
        exec "$wine" "$@"
    ) > "$scratch/output" 2>&1 || status=$?
  else
    "$wine" "$@" > "$scratch/output" 2>&1 || status=$?
  fi
}

# True when wine failed to start the program: a failure with no word of the
# program's own in the output.
wine_failed_to_start() {
  [ "$status" -ne 0 ] &&
    ! grep -qvE -e '^wine client error:' -e '^wine: .*(wine ?server|connect)' \
      -e '^[[:space:]]' -e '^([0-9a-f]+:)?err:' "$scratch/output"
}

# Says on standard error that wine failed start $1 of program $2, with what
# it printed and the state of the prefix's server after it.
tell_failed_start() {
  if [ -s "$scratch/output" ]; then
    said="printing: $(tr '\n' ' ' < "$scratch/output" | sed 's/ *$//')"
  else
    said="printing nothing"
  fi
  start_server
  echo "wine-run.sh: wine failed start $1 of $tries of $2: status" \
    "$status, $said ($server_state)" >&2
}

try=1
run_once "$@"
while wine_failed_to_start; do
  tell_failed_start "$try" "$1"
  [ "$try" -lt "$tries" ] || break
  try=$((try + 1))
  run_once "$@"
done
cat "$scratch/output"
exit "$status"
