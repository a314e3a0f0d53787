/*
 * Reads environment variables with std::getenv and passes their bytes on unconverted, taking an
 * empty value as unset.
 */
#include "platform/environment.h"

#include <cstdlib>

namespace vextrel {

std::optional<std::string> environmentValue(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

bool environmentIsCodePage437() { return false; }

}  // namespace vextrel
