#include "run/board_name.h"

#include <optional>

#include "platform/environment.h"

namespace vextrel {

std::string boardName(std::string_view builtIn) {
  const std::optional<std::string> fromEnvironment =
      environmentValue(std::string(kBoardNameVariable));
  return fromEnvironment.value_or(std::string(builtIn));
}

}  // namespace vextrel
