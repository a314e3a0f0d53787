// Vextrel: writes the bulletins of today's callers for a bulletin board.
// Everything comes from VEXTRL.CFG in the current directory; the command
// line only asks for the help or the version text.
#include <span>

#include "run/command_line.h"

int main(int argc, char** argv) {
  const vextrel::BuildFacts build{VEXTREL_VERSION, VEXTREL_BOARD_NAME};
  const std::span<const char* const> all(argv, static_cast<std::size_t>(argc));
  return vextrel::runCommand(all.subspan(1), build);
}
