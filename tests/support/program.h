// Running the built program as a process, the way a board runs it.
#ifndef VEXTREL_TESTS_SUPPORT_PROGRAM_H_
#define VEXTREL_TESTS_SUPPORT_PROGRAM_H_

#include <string>
#include <utility>
#include <vector>

namespace vextrel::testing {

// How to start the program.
struct ProgramRun {
  std::string binary;     // the program's host path
  std::string directory;  // its current directory
  std::string fakeDate;   // "YYYY-MM-DD": noon of it by faketime, or ""
  std::vector<std::pair<std::string, std::string>> environment;  // added
  std::vector<std::string> arguments = {};  // after the program's name
};

// What a finished run left on the console.
struct ProgramResult {
  int exitStatus = -1;  // -1 when the process did not exit normally
  std::string output;   // standard output, its lines ending in LF on every
                        // host
  std::string errors;   // standard error, as written
  bool crLfLineEnds = false;  // every line of standard output as written
                              // ended in CR LF, as a Windows program's do;
                              // never on POSIX hosts
};

// Runs the program with standard input from /dev/null and its standard
// output and standard error captured apart. VEXTREL_BOARD_NAME and
// VEXTREL_HTML of the tests' own environment are not passed on, so that the
// program's board name is the one it was built with and it writes no web
// page unless `environment` says so.
ProgramResult runProgram(const ProgramRun& run);

// The words that start the built program `binary` on this host: the binary
// itself, behind the emulator of a cross build, which the host cannot start
// a target's program without.
std::vector<std::string> programCommand(const std::string& binary);

// True when faketime's library and the private clock are there, so that
// tests can pick today's date.
bool haveFaketime();

// The lines of `errors` that the program itself wrote ("vextrel: ..."),
// without those of a tool it runs under.
std::vector<std::string> programLines(const std::string& errors);

}  // namespace vextrel::testing

#endif  // VEXTREL_TESTS_SUPPORT_PROGRAM_H_
