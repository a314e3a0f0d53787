// Vextrel: writes the bulletins of today's callers for a bulletin board.
// It takes no arguments; everything comes from VEXTRL.CFG in the current
// directory, and the board's name from the build or the environment.
#include "run/board_name.h"
#include "run/run_sequence.h"

int main() {
  return vextrel::runProgram(vextrel::boardName(VEXTREL_BOARD_NAME));
}
