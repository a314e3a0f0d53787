// The board's name, which opens the title line of both bulletins.
#ifndef VEXTREL_RUN_BOARD_NAME_H_
#define VEXTREL_RUN_BOARD_NAME_H_

#include <string>
#include <string_view>

namespace vextrel {

// The environment variable that names the board at run time.
inline constexpr std::string_view kBoardNameVariable = "VEXTREL_BOARD_NAME";

// The name of this run: VEXTREL_BOARD_NAME when it is set and not empty,
// else `builtIn`, the name the program was built with.
std::string boardName(std::string_view builtIn);

// The board name of environment value `value`: a value in UTF-8 with
// characters beyond ASCII, as a UTF-8 host's shell writes it, in code page
// 437 ("?" for what it lacks); any other value byte for byte, as also every
// value of a host whose environment gives code page 437 already.
std::string boardNameOf(std::string_view value, bool alreadyCodePage437);

}  // namespace vextrel

#endif  // VEXTREL_RUN_BOARD_NAME_H_
