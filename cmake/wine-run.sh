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
# The program's output and error output go to a file, shown once it ends:
# wine's own background processes, which the first program of a session
# starts, inherit them and outlive it, and would keep a pipe open long
# after the program is done.
set -eu

prefix=$1
wine=$2
shift 2

export WINEPREFIX="$prefix"
export WINEDEBUG="${WINEDEBUG:--all}"
# No desktop menus, and no offer to install Mono or Gecko.
export WINEDLLOVERRIDES="winemenubuilder.exe,mscoree,mshtml=d"

mkdir -p "$(dirname "$prefix")"
(
  flock 9
  if [ ! -f "$prefix/system.reg" ]; then
    "$wine" wineboot --init > /dev/null 2>&1 9>&-
    # Until the new prefix is written out in full.
    server="$(dirname "$wine")/wineserver"
    [ -x "$server" ] || server=wineserver
    "$server" -w
  fi
) 9> "$prefix.lock"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/vextrel-wine-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
status=0
if [ "${1:-}" = "--faketime" ]; then
  preload=$2
  shift 2
  unset FAKETIME_SHARED
  LD_PRELOAD="$preload" FAKETIME_TIMESTAMP_FILE="$scratch/clock" \
    FAKETIME_CACHE_DURATION=86400 FAKETIME_DONT_FAKE_MONOTONIC=1 \
    VEXTREL_FAKETIME_FILE="$scratch/clock" \
    "$wine" "$@" > "$scratch/output" 2>&1 || status=$?
else
  "$wine" "$@" > "$scratch/output" 2>&1 || status=$?
fi
cat "$scratch/output"
exit "$status"
