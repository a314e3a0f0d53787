// The board's name, which opens the title line of both bulletins.
#ifndef VEXTREL_RUN_BOARD_NAME_H_
#define VEXTREL_RUN_BOARD_NAME_H_

#include <string>
#include <string_view>

namespace vextrel {

// The environment variable that names the board at run time.
inline constexpr std::string_view kBoardNameVariable = "VEXTREL_BOARD_NAME";

// The name of this run: the bytes of VEXTREL_BOARD_NAME when it is set and
// not empty, else `builtIn`, the name the program was built with.
std::string boardName(std::string_view builtIn);

}  // namespace vextrel

#endif  // VEXTREL_RUN_BOARD_NAME_H_
