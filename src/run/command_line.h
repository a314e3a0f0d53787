// What the command line asks of the program. Boards' scripts pass node
// numbers and the like, so only a first argument of --help, --version or
// --check means anything; every other argument is ignored, though one that
// looks like a mistyped option is named on standard error.
#ifndef VEXTREL_RUN_COMMAND_LINE_H_
#define VEXTREL_RUN_COMMAND_LINE_H_

#include <span>
#include <string_view>
#include <vector>

namespace vextrel {

// What one start of the program does.
enum class Request {
  kRun,      // write the bulletins
  kHelp,     // print the usage text
  kVersion,  // print the version and the built-in board name
  kCheck,    // explain the setup, writing nothing
};

// What was fixed when the program was built.
struct BuildFacts {
  std::string_view version;    // the project's version, "2.0"
  std::string_view boardName;  // the board name built in
};

// The request of `arguments`, the command line after the program's name:
// --help or -h, --version or -V, --check as the first argument, else a run.
Request requestOf(std::span<const char* const> arguments);

// The arguments of a run that begin with "--" but are no option, each of
// which a run ignores after naming it on standard error.
std::vector<std::string_view> unknownOptions(
    std::span<const char* const> arguments);

// The program from its command line: prints the help or the version text
// and returns 0 (1 when it cannot be written, said on standard error),
// checks the setup, or runs with the board name of the environment or the
// build; returns the exit status.
int runCommand(std::span<const char* const> arguments, const BuildFacts& build);

}  // namespace vextrel

#endif  // VEXTREL_RUN_COMMAND_LINE_H_
