#!/usr/bin/env bash
# cmake/wine-run.sh with wine and its server replaced by stand-ins: a start
# that wine failed (its server dropped the connection, or it printed
# nothing) is tried again, up to three tries, each told on standard error; a
# program that ran is run once, whatever its end; the prefix is made once
# and the server started for every run.
# Usage: wine_run_test.sh SOURCE_DIR
set -euo pipefail

wrapper=$(cd "$1" && pwd)/cmake/wine-run.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

# Stand-ins. Each start of the program takes the next word of the file
# $STUB_PLAN: what that start does. Every call is logged to $STUB_LOG.
mkdir "$scratch/bin"
cat > "$scratch/bin/wine64" <<'STUB'
#!/bin/sh
if [ "$1" = wineboot ]; then
  echo "wineboot $2" >> "$STUB_LOG"
  if [ -n "${STUB_NO_PREFIX:-}" ]; then
    echo "wine: could not create $WINEPREFIX" >&2
    exit 1
  fi
  mkdir -p "$WINEPREFIX"
  : > "$WINEPREFIX/system.reg"
  exit 0
fi
read -r start rest < "$STUB_PLAN" || start=runs
echo "$rest" > "$STUB_PLAN"
echo "start $start" >> "$STUB_LOG"
case $start in
  runs)
    echo "Running main()"
    printf 'argument: %s\n' "$@"
    [ -z "${VEXTREL_FAKETIME_FILE:-}" ] || echo "fake clock, preloaded $LD_PRELOAD"
    ;;
  reset)
    echo "wine client error:0: recvmsg: Connection reset by peer" >&2
    exit 1
    ;;
  lost)
    echo "wine: a wine server seems to be running, but I cannot connect to it." >&2
    echo "   You probably need to kill that process (it might be pid 4242)." >&2
    exit 1
    ;;
  silent) exit 1 ;;
  errs)
    echo "0024:err:module:import_dll Library KERNELBASE.dll not found" >&2
    exit 1
    ;;
  errs-then-fails)
    echo "0024:err:wineboot:process_run_key Error running cmd (126)." >&2
    echo "Running main()"
    echo "[  FAILED  ] SomeTest.Case"
    exit 1
    ;;
  quiet) exit 0 ;;
  fails)
    echo "Running main()"
    echo "[  FAILED  ] SomeTest.Case"
    exit 1
    ;;
  crashes)
    echo "wine: Unhandled page fault on read access to 0000000000000000 at address 0000000140001549 (thread 0024), starting debugger..." >&2
    exit 5
    ;;
esac
STUB
cat > "$scratch/bin/wineserver" <<'STUB'
#!/bin/sh
echo "wineserver $*" >> "$STUB_LOG"
[ "$1" = -w ] || exit "${STUB_SERVER_STATUS:-2}"
STUB
chmod +x "$scratch/bin"/*
export STUB_LOG="$scratch/calls.log" STUB_PLAN="$scratch/plan"
preload=$(ldd /bin/sh | awk '/libc\.so/ { print $3 }')

# label | starts planned | server status | exit status | starts made |
# text the output must hold | text standard error must hold ("" for none
# of the wrapper's) | --faketime or ""
cases=(
  "a program that runs is run once|runs|2|0|1|argument: two words||"
  "a dropped connection is started again|reset runs|2|0|2|argument: two words|wine failed start 1 of 3 of prog.exe: status 1, printing: wine client error:0: recvmsg: Connection reset by peer (a wine server is running)|"
  "a server that takes no connection is started again|lost runs|0|0|2|Running main()|wine failed start 1 of 3 of prog.exe: status 1, printing: wine: a wine server seems to be running, but I cannot connect to it.    You probably need to kill that process (it might be pid 4242). (no wine server was running; one is now)|"
  "a start that printed nothing is started again|silent runs|2|0|2|Running main()|wine failed start 1 of 3 of prog.exe: status 1, printing nothing|"
  "three failed starts are wine's failure|silent reset silent runs|2|1|3||wine failed start 3 of 3 of prog.exe: status 1, printing nothing|"
  "a start with wine's error messages alone is started again|errs runs|2|0|2|Running main()|wine failed start 1 of 3 of prog.exe: status 1, printing: 0024:err:module:import_dll Library KERNELBASE.dll not found|"
  "a program that fails is not run again|fails runs|2|1|1|[  FAILED  ] SomeTest.Case||"
  "a program that fails after wine's error messages is not run again|errs-then-fails runs|2|1|1|[  FAILED  ] SomeTest.Case||"
  "a program that crashes is not run again|crashes runs|2|5|1|Unhandled page fault||"
  "a program that succeeds saying nothing is not run again|quiet runs|2|0|1|||"
  "a faked clock is kept on the next start|reset runs|2|0|2|fake clock, preloaded $preload|wine failed start 1 of 3|--faketime"
)

prefix="$scratch/build/wine"
for entry in "${cases[@]}"; do
  IFS='|' read -r label plan server_status want_status want_starts want_out \
    want_err faketime <<< "$entry"
  echo "$plan" > "$STUB_PLAN"
  : > "$STUB_LOG"
  arguments=(prog.exe "two words" --gtest_filter=x)
  [ -z "$faketime" ] || arguments=(--faketime "$preload" "${arguments[@]}")
  status=0
  (cd "$scratch" && STUB_SERVER_STATUS=$server_status \
    sh "$wrapper" "$prefix" "$scratch/bin/wine64" "${arguments[@]}" \
    > "$scratch/out" 2> "$scratch/err") || status=$?
  starts=$(grep -c '^start ' "$STUB_LOG" || true)
  problems=()
  [ "$status" = "$want_status" ] || problems+=("exit status $status, not $want_status")
  [ "$starts" = "$want_starts" ] || problems+=("$starts starts, not $want_starts")
  grep -qxF -- "wineserver -p30" "$STUB_LOG" || problems+=("no wineserver -p30")
  if [ -n "$want_out" ] && ! grep -qF -- "$want_out" "$scratch/out"; then
    problems+=("output without \"$want_out\"")
  fi
  if [ -z "$want_err" ]; then
    ! grep -q 'wine-run.sh' "$scratch/err" || problems+=("a start told as failed")
  elif ! grep -qF -- "wine-run.sh: $want_err" "$scratch/err"; then
    problems+=("standard error without \"wine-run.sh: $want_err\"")
  fi
  if [ ${#problems[@]} -ne 0 ]; then
    echo "FAIL: $label: $(IFS=';'; echo "${problems[*]}")" >&2
    echo "  output:" >&2; sed 's/^/    /' "$scratch/out" >&2
    echo "  standard error:" >&2; sed 's/^/    /' "$scratch/err" >&2
    echo "  calls:" >&2; sed 's/^/    /' "$STUB_LOG" >&2
    failed=1
  fi
done

# The prefix was made by the first run alone, which waited for it.
rm -rf "$prefix" "$prefix.lock"
: > "$STUB_LOG"
for run in 1 2; do
  echo runs > "$STUB_PLAN"
  sh "$wrapper" "$prefix" "$scratch/bin/wine64" prog.exe > /dev/null
done
want=$'wineboot --init\nwineserver -w\nwineserver -p30\nstart runs\nwineserver -p30\nstart runs'
if [ "$(cat "$STUB_LOG")" != "$want" ]; then
  echo "FAIL: two runs in a new prefix made these calls:" >&2
  sed 's/^/    /' "$STUB_LOG" >&2
  failed=1
fi

# A prefix that cannot be made fails the run, saying why.
rm -rf "$prefix" "$prefix.lock"
status=0
STUB_NO_PREFIX=1 sh "$wrapper" "$prefix" "$scratch/bin/wine64" prog.exe \
  > "$scratch/out" 2> "$scratch/err" || status=$?
if [ "$status" -eq 0 ] || ! grep -qF "wine: could not create $prefix" "$scratch/err" ||
    ! grep -qF "wineboot --init could not make the prefix" "$scratch/err"; then
  echo "FAIL: a prefix that cannot be made ended with status $status, saying:" >&2
  sed 's/^/    /' "$scratch/err" >&2
  failed=1
fi

[ "$failed" -eq 0 ] && echo "wine-run.sh: ${#cases[@]} cases and the new prefix passed"
exit "$failed"
