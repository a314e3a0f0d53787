// Vextrel: writes the bulletins of today's callers for a bulletin board.
// It takes no arguments; everything comes from VEXTRL.CFG in the current
// directory.
#include "run/run_sequence.h"

int main() { return vextrel::runProgram(VEXTREL_BOARD_NAME); }
