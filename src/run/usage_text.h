// The texts of --help and --version: plain lines, no control sequences, so
// that they read the same on a terminal, in a pager or in a file.
#ifndef VEXTREL_RUN_USAGE_TEXT_H_
#define VEXTREL_RUN_USAGE_TEXT_H_

#include <string>

#include "run/command_line.h"

namespace vextrel {

// What the program does, its settings file in brief, its environment, its
// exit status and where the manual is.
std::string helpText(const BuildFacts& build);

// "vextrel <version>" and the board name built in.
std::string versionText(const BuildFacts& build);

}  // namespace vextrel

#endif  // VEXTREL_RUN_USAGE_TEXT_H_
