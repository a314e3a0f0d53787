#!/usr/bin/env bash
# Runs the reliability tests of a build (ctest label "reliability") and prints
# their figures: faults injected and files kept intact, faults in the files
# after the first and files renewed by a failed run, kills and bulletins
# broken, temporaries left by killed runs and by the runs after them, the
# temporaries runs of every kind clear and the operator's files they keep,
# runs ended by each signal that ends a process and temporaries left,
# concurrent runs and bulletins mixed, nodes side by side on Linux and, when
# build-windows holds a Windows build, under wine, runs under limits of
# threads and memory and calls lost, an unreadable time zone, the real-fault
# tests, and the fuzz figures when a fuzz run left build-*/fuzz-summary.txt.
# Usage: scripts/reliability.sh [build-dir]   (default: build)
# Exits non-zero when a test fails or a figure shows a failure.
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
log="$build/reliability.log"

if [ ! -f "$build/CTestTestfile.cmake" ]; then
  echo "no build in $build: build it first (cmake -S $root -B $build)" >&2
  exit 2
fi

ctest --test-dir "$build" -L reliability -V -j 2 > "$log" 2>&1
ctest_status=$?
failed=0

# The value of figure $2 in the "RELIABILITY $1 ..." line of log $3 (the
# reliability tests' by default), or "" without one.
figure() {
  sed -n "s/^\([0-9]*: \)\{0,1\}RELIABILITY $1 \(.* \)\{0,1\}$2=\([0-9]*\).*/\3/p" "${3:-$log}" |
    tail -n 1
}

# Marks the run failed unless figure $1 is there and $2 $3 (e.g. -eq 0).
check() {
  if [ -z "$1" ] || ! [ "$1" "$2" "$3" ]; then failed=1; fi
}

echo "Reliability summary ($build)"

points=$(figure fault-injection points)
faults=$(figure fault-injection faults)
intact=$(figure fault-injection intact)
reported=$(figure fault-injection reported)
harmless=$(figure fault-injection harmless)
if [ -n "$faults" ]; then
  echo "  fault injection: $points points of a run, $faults faults injected" \
       "($reported reported, $harmless retried or harmless), $intact kept every file intact"
else
  echo "  fault injection: not run"
fi
check "$intact" -eq "${faults:--1}"
later=$(figure fault-injection later-file-faults)
renewed_on_failure=$(figure fault-injection renewed-with-failure)
if [ -n "$later" ]; then
  echo "  faults in the colour bulletin or the page, after the plain bulletin was written: $later;" \
       "runs with exit 1 and a renewed file: $renewed_on_failure"
fi
check "$renewed_on_failure" -eq 0

runs=$(figure kill runs)
killed=$(figure kill killed-while-running)
broken=$(figure kill broken)
leftover=$(figure kill leftover-temp)
after_next=$(figure kill leftover-after-next-run)
if [ -n "$runs" ]; then
  echo "  kill tests: $runs runs killed with SIGKILL ($killed before they ended)," \
       "$broken bulletins found broken, $leftover temporary files left by the" \
       "killed runs, $after_next left after the next run"
else
  echo "  kill tests: not run"
fi
check "$broken" -eq 0
check "$after_next" -eq 0

sweep_runs=$(figure sweep runs)
dead=$(figure sweep dead-temp)
dead_left=$(figure sweep dead-temp-left)
look_alikes=$(figure sweep look-alikes)
look_alikes_removed=$(figure sweep look-alikes-removed)
if [ -n "$sweep_runs" ]; then
  echo "  sweep: $sweep_runs runs that succeed or fail, as this user and an ordinary one:" \
       "$dead_left of $dead temporaries of killed runs (every mode) left after the run," \
       "$look_alikes_removed of $look_alikes look-alike files of the operator's removed"
else
  echo "  sweep: not run"
fi
check "$dead_left" -eq 0
check "$look_alikes_removed" -eq 0

signal_runs=$(figure signals runs)
signal_broken=$(figure signals broken)
signal_leftover=$(figure signals leftover-temp)
finished_first=$(figure signals finished-first)
if [ -n "$signal_runs" ]; then
  echo "  stop signals: $signal_runs runs signalled at random moments," \
       "$finished_first finished first, $signal_broken bulletins found broken," \
       "$signal_leftover temporary files left over"
  for signal in INT TERM HUP QUIT USR1 USR2 ALRM XCPU VTALRM PROF; do
    ended=$(figure signals "ended-by-$signal")
    echo "    SIG$signal: ${ended:-?} runs ended by it"
    check "$ended" -gt 0
  done
  key_wait=$(grep -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: SignalTest\.AStopSignalAtTheKeyWait' "$log" |
    sed -E 's/.* \.*( +|\*\*\*)([A-Za-z]+).*/\2/')
  echo "    at the key wait on a terminal, echo and line editing put back: ${key_wait:-not run}"
  suspended=$(grep -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: SignalTest\.CtrlZAtTheKeyWait' "$log" |
    sed -E 's/.* \.*( +|\*\*\*)([A-Za-z]+).*/\2/')
  echo "    Ctrl-Z and fg at the key wait, the key read without echo again: ${suspended:-not run}"
else
  echo "  stop signals: not run"
fi
check "$signal_leftover" -eq 0
check "$signal_broken" -eq 0

concurrent=$(figure concurrency runs)
rounds=$(figure concurrency rounds)
run_failures=$(figure concurrency failed)
bulletins=$(figure concurrency bulletins)
mixed=$(figure concurrency mixed)
concurrent_leftover=$(figure concurrency leftover-temp)
if [ -n "$concurrent" ]; then
  echo "  concurrent runs: $concurrent runs in $rounds rounds, $run_failures failed," \
       "$mixed of $bulletins bulletins found mixed, $concurrent_leftover temporary files left over"
else
  echo "  concurrent runs: not run"
fi
check "$mixed" -eq 0
check "$run_failures" -eq 0

# Nodes side by side: the end-to-end test, here and, for a Windows build
# beside this one, under wine.
for side_build in "$build" "$root/build-windows"; do
  [ -f "$side_build/CTestTestfile.cmake" ] || continue
  side_log="$side_build/side-by-side.log"
  ctest --test-dir "$side_build" -R '^SideBySideTest\.' -V > "$side_log" 2>&1 ||
    ctest_status=1
  host=Linux
  [ "$side_build" = "$root/build-windows" ] && host="Windows under wine"
  side_runs=$(figure side-by-side runs "$side_log")
  side_failed=$(figure side-by-side failed "$side_log")
  side_mixed=$(figure side-by-side mixed "$side_log")
  side_left=$(figure side-by-side leftover-temp "$side_log")
  if [ -n "$side_runs" ]; then
    echo "  nodes side by side ($host): $side_runs runs of 2 to 6 at once, $side_failed failed," \
         "$side_mixed bulletins mixed, $side_left temporary files left over"
  else
    echo "  nodes side by side ($host): not run"
  fi
  check "$side_failed" -eq 0
  check "$side_mixed" -eq 0
  [ "$side_build" = "$root/build-windows" ] && break
done

# Runs of a board read ahead under an address-space limit, a process limit of
# an ordinary user and a pids cgroup: each lists every call or ends with "Out
# of memory".
limit_runs=0
limit_complete=0
limit_oom=0
limit_lost=0
limit_other=0
limit_groups=""
for group in address-space-limits process-limits pids-limits; do
  group_runs=$(figure "$group" runs)
  [ -n "$group_runs" ] || continue
  limit_groups="$limit_groups${limit_groups:+, }${group%-limits} $group_runs"
  limit_runs=$((limit_runs + group_runs))
  limit_complete=$((limit_complete + $(figure "$group" complete)))
  limit_oom=$((limit_oom + $(figure "$group" out-of-memory)))
  limit_lost=$((limit_lost + $(figure "$group" lost)))
  limit_other=$((limit_other + $(figure "$group" other)))
done
if [ -n "$limit_groups" ]; then
  lowest_kib=$(figure address-space-limits lowest-complete-kib)
  echo "  thread and memory limits: $limit_runs runs ($limit_groups)," \
       "$limit_complete complete, $limit_oom ended Out of memory," \
       "$limit_other ended otherwise${lowest_kib:+; complete from ulimit -v $lowest_kib}"
  echo "  runs under thread and memory limits with calls lost: $limit_lost"
  check "$limit_lost" -eq 0
  check "$limit_other" -eq 0
else
  echo "  thread and memory limits: not run"
fi

zone_runs=$(figure unreadable-zone runs)
zone_reported=$(figure unreadable-zone reported)
zone_renewed=$(figure unreadable-zone renewed-with-failure)
if [ -n "$zone_runs" ]; then
  echo "  time zone: $zone_runs runs, $zone_reported with an unreadable zone reported with its" \
       "file error, $zone_renewed of them renewed a bulletin"
else
  echo "  time zone: not run"
fi
check "$zone_renewed" -eq 0

# The real faults are separate tests; list how each ended and why one skipped.
real_faults=$(grep -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: RealFaultsTest\.' "$log" |
  sed -E 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: RealFaultsTest\.([^ ]+) \.*( +|\*\*\*)([A-Za-z]+).*/    \1: \3/')
echo "  real faults:${real_faults:+$'\n'}${real_faults:- not run}"
grep -A1 -E ': Skipped$' "$log" | grep -vE ': Skipped$|^--$' |
  sed -E 's/^[0-9]+: /      skipped because: /'

for summary in "$build"/fuzz-summary.txt "$root"/build*/fuzz-summary.txt; do
  [ -f "$summary" ] || continue
  echo "  fuzzing ($summary):"
  sed 's/^/    /' "$summary"
  break
done

if [ "$ctest_status" -ne 0 ]; then
  echo "Some reliability tests failed; see $log" >&2
  failed=1
fi
exit "$failed"
