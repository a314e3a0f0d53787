// The process's environment, the host's way of handing a program its
// settings from the board's scripts.
#ifndef VEXTREL_PLATFORM_ENVIRONMENT_H_
#define VEXTREL_PLATFORM_ENVIRONMENT_H_

#include <optional>
#include <string>

namespace vextrel {

// The bytes of environment variable `name` as they are (on Windows, whose
// environment is UTF-16, in code page 437); nullopt when it is
// unset or empty, as a script that clears a variable means "not set".
std::optional<std::string> environmentValue(const std::string& name);

// True where environmentValue gives code page 437 already (Windows), false
// where it gives the host's bytes as they are.
bool environmentIsCodePage437();

}  // namespace vextrel

#endif  // VEXTREL_PLATFORM_ENVIRONMENT_H_
