/*
 * Takes the board's name from the environment, else from the build, and brings an environment
 * value to code page 437 where needed; the built-in name passes through unconverted.
 */
#include "run/board_name.h"

#include <optional>

#include "platform/environment.h"
#include "text/code_page_437.h"

namespace vextrel {

std::string boardName(std::string_view builtIn) {
  const std::optional<std::string> fromEnvironment =
      environmentValue(std::string(kBoardNameVariable));
  if (!fromEnvironment) return std::string(builtIn);
  return boardNameOf(*fromEnvironment, environmentIsCodePage437());
}

std::string boardNameOf(std::string_view value, bool alreadyCodePage437) {
  if (!alreadyCodePage437 && isUtf8BeyondAscii(value)) {
    return codePage437FromUtf8(value);
  }
  return std::string(value);
}

}  // namespace vextrel
