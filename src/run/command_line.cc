#include "run/command_line.h"

#include <string>

#include "platform/console.h"
#include "run/board_name.h"
#include "run/run_sequence.h"
#include "run/usage_text.h"

namespace vextrel {

Request requestOf(std::span<const char* const> arguments) {
  if (arguments.empty()) return Request::kRun;
  const std::string_view first = arguments.front();
  if (first == "--help" || first == "-h") return Request::kHelp;
  if (first == "--version" || first == "-V") return Request::kVersion;
  return Request::kRun;
}

int runCommand(std::span<const char* const> arguments,
               const BuildFacts& build) {
  switch (requestOf(arguments)) {
    case Request::kHelp:
      Console().write(helpText(build));
      return 0;
    case Request::kVersion:
      Console().write(versionText(build));
      return 0;
    case Request::kRun:
      break;
  }
  const std::string name = boardName(build.boardName);
  return runProgram(name);
}

}  // namespace vextrel
