# shellcheck shell=bash
# A small board for the installation tests, and a run of a program on it.
# Sourced by the tests of this folder.

# Makes a board in directory $1: settings with CR LF line ends (users file,
# caller log and bulletins in the board's own directory) and an empty caller
# log.
make_board() {
  local board=$1
  printf '%s\r\n' "Installation test board" "" "" "" "TODAY" \
    "Today on the board" "Press Enter to continue" "50" "0" \
    > "$board/VEXTRL.CFG"
  : > "$board/CALLERS.LOG"
}

# Runs program $1 in board $2, output to a file and no terminal, and checks
# that it succeeds and leaves both bulletins and an empty user file. A cross
# build's program runs behind the words of VEXTREL_PROGRAM_EMULATOR.
check_run_on_board() {
  local program=$1 board=$2 status=0
  local -a emulator
  read -r -a emulator <<< "${VEXTREL_PROGRAM_EMULATOR:-}"
  (cd "$board" && "${emulator[@]}" "$program" < /dev/null \
    > "$board/console.txt" 2>&1) || status=$?
  if [ "$status" -ne 0 ]; then
    echo "FAIL: $program exited with status $status; its output:" >&2
    cat "$board/console.txt" >&2
    return 1
  fi
  local file
  for file in TODAY.BBS TODAY.ANS; do
    if [ ! -s "$board/$file" ]; then
      echo "FAIL: $program wrote no $file" >&2
      return 1
    fi
  done
  if [ "$(head -n 1 "$board/TODAY.BBS")" != $'Today on the board\r' ]; then
    echo "FAIL: TODAY.BBS does not open with the header line" >&2
    return 1
  fi
  if [ ! -f "$board/USERS.DAT" ] || [ -s "$board/USERS.DAT" ]; then
    echo "FAIL: the missing USERS.DAT was not created empty" >&2
    return 1
  fi
  if grep -q $'\033' "$board/console.txt"; then
    echo "FAIL: control sequences in output that is not a terminal" >&2
    return 1
  fi
}
