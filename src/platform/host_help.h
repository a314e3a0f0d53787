// The parts of the --help text that tell what this host does: the
// environment the program reads here, how a board starts it here, and
// where its manual is.
#ifndef VEXTREL_PLATFORM_HOST_HELP_H_
#define VEXTREL_PLATFORM_HOST_HELP_H_

#include <string_view>

namespace vextrel {

// "Environment:" and its lines up to the opening quote of the built-in
// board name, which the help text puts next.
std::string_view hostEnvironmentStart();

// From the closing quote of the board name on: the rest of the environment
// and the examples of a board's scripts, ending in a blank line.
std::string_view hostEnvironmentEnd();

// The line that says where the manual is.
std::string_view hostManual();

}  // namespace vextrel

#endif  // VEXTREL_PLATFORM_HOST_HELP_H_
