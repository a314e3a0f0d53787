/*
 * Turns the first argument into a request and carries it out. Help and version texts go through
 * printText, while a check and a run both take their name from boardName. Later arguments are
 * looked at only for a run, and only to name unknown options when warnings are wanted.
 */
#include "run/command_line.h"

#include <string>

#include "platform/console.h"
#include "run/board_name.h"
#include "run/run_sequence.h"
#include "run/setup_check.h"
#include "run/setup_warnings.h"
#include "run/usage_text.h"

namespace vextrel {

namespace {

// The short forms -h and -V are missing because the caller asks only about words that begin with
// "--".
bool isOption(std::string_view argument) {
  return argument == "--help" || argument == "--version" ||
         argument == "--check";
}

// Writes `text` on standard output; 0, or 1 with the reason on standard
// error when it cannot be written all.
int printText(const std::string& text, std::string_view what) {
  Console console;
  const std::string error = console.tryWrite(text);
  if (error.empty()) return 0;
  console.writeErrorLine("vextrel: cannot write " + std::string(what) + ": " +
                         error);
  return 1;
}

}  // namespace

Request requestOf(std::span<const char* const> arguments) {
  // This test must come first, as front() of an empty span is undefined.
  if (arguments.empty()) return Request::kRun;
  const std::string_view first = arguments.front();
  if (first == "--help" || first == "-h") return Request::kHelp;
  if (first == "--version" || first == "-V") return Request::kVersion;
  if (first == "--check") return Request::kCheck;
  return Request::kRun;
}

std::vector<std::string_view> unknownOptions(
    std::span<const char* const> arguments) {
  // The views point into the argument strings and must not outlive them.
  std::vector<std::string_view> unknown;
  for (const std::string_view argument : arguments) {
    if (argument.starts_with("--") && argument != "--" && !isOption(argument)) {
      unknown.push_back(argument);
    }
  }
  return unknown;
}

int runCommand(std::span<const char* const> arguments,
               const BuildFacts& build) {
  switch (requestOf(arguments)) {
    case Request::kHelp:
      return printText(helpText(build), "the help text");
    case Request::kVersion:
      return printText(versionText(build), "the version text");
    case Request::kCheck:
      return checkSetup(boardName(build.boardName));
    case Request::kRun:
      break;
  }
  // The console used for the warnings is gone at the end of this block, before runProgram starts.
  if (warningsWanted()) {
    Console console;
    for (const std::string_view unknown : unknownOptions(arguments)) {
      console.writeErrorLine("vextrel: unknown option " + std::string(unknown) +
                             ", ignored; see --help");
    }
  }
  const std::string name = boardName(build.boardName);
  return runProgram(name);
}

}  // namespace vextrel
