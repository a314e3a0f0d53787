// The command line as boards and their operators use it: --help and
// --version print their text and touch nothing; every other argument, such
// as the node number a board's script passes, changes nothing in a run.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/board_files.h"
#include "support/program.h"
#include "support/temp_dir.h"

namespace vextrel::testing {
namespace {

ProgramResult runWith(const TempDir& dir, std::vector<std::string> arguments,
                      const char* binary = VEXTREL_EXAMPLE_BINARY) {
  ProgramRun run{binary, dir.path(), "", {}};
  run.arguments = std::move(arguments);
  return runProgram(run);
}

// What `command` writes when its standard output is a terminal (a
// pseudo-terminal of util-linux's script); nullopt without script.
std::optional<std::string> onATerminal(const std::string& command) {
  if (std::system("command -v script >/dev/null 2>&1") != 0) {
    return std::nullopt;
  }
  FILE* pipe = popen(
      ("script -qec '" + command + "' /dev/null </dev/null").c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string shown;
  char buffer[4096];
  for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    shown.append(buffer, got);
  }
  pclose(pipe);
  return shown;
}

// What the help says on this host, and what it must not say here: the
// settings and means of another host.
#ifdef _WIN32
constexpr const char* kHostParts[] = {"Task Scheduler", "VEXTREL.BAT",
                                      "converted to code page 437",
                                      "vextrel.txt"};
constexpr const char* kOtherHostParts[] = {
    "VEXTREL_DRIVE", "crontab", "man vextrel", "byte for byte", "/srv", "TZ"};
#else
constexpr const char* kHostParts[] = {"VEXTREL_DRIVE_C", "crontab",
                                      "UTF-8 converted", "man vextrel", "TZ"};
constexpr const char* kOtherHostParts[] = {"Task Scheduler", "vextrel.txt",
                                           "vextrel.exe"};
#endif

TEST(HelpTest, BothSpellingsPrintTheUsageAndTouchNothing) {
  TempDir dir;
  const ProgramResult help = runWith(dir, {"--help"});
  EXPECT_EQ(help.exitStatus, 0);
  for (const char* part :
       {"Usage: vextrel", "VEXTRL.CFG", "current directory", "CR LF",
        "USERS.DAT", "CALLERS.LOG", "VEXTREL_BOARD_NAME", "\"Example Board\"",
        "Exit status", "--version", "--check", "VEXTREL_QUIET"}) {
    EXPECT_NE(help.output.find(part), std::string::npos) << part;
  }
  for (const char* part : kHostParts) {
    EXPECT_NE(help.output.find(part), std::string::npos) << part;
  }
  for (const char* part : kOtherHostParts) {
    EXPECT_EQ(help.output.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(help.output.find('\x1b'), std::string::npos);
  std::istringstream lines(help.output);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LT(line.size(), 80u) << "wider than a terminal: " << line;
  }
  EXPECT_EQ(help.output.find("Vextrel v2.0"), std::string::npos) << "no banner";
  EXPECT_EQ(runWith(dir, {"-h"}).output, help.output);
  EXPECT_TRUE(listDirectory(dir.path()).empty());
}

TEST(HelpTest, VersionNamesTheBuiltInBoardWhateverTheEnvironment) {
  TempDir dir;
  const std::string expected = std::string("vextrel ") + VEXTREL_VERSION +
                               "\nBuilt-in board name: Example Board\n";
  for (const char* spelling : {"--version", "-V"}) {
    ProgramRun run{VEXTREL_EXAMPLE_BINARY,
                   dir.path(),
                   "",
                   {{"VEXTREL_BOARD_NAME", "The Quiet Lantern"}}};
    run.arguments = {spelling};
    const ProgramResult result = runProgram(run);
    EXPECT_EQ(result.exitStatus, 0) << spelling;
    EXPECT_EQ(result.output, expected) << spelling;
  }
  EXPECT_TRUE(listDirectory(dir.path()).empty());
}

// A run clears a terminal's screen and puts its colour back at the end; the
// help and version texts never write a control sequence.
TEST(HelpTest, PrintsNoControlSequenceOnATerminal) {
  std::string binary;
  for (const std::string& word : programCommand(VEXTREL_EXAMPLE_BINARY)) {
    binary += (binary.empty() ? "" : " ") + word;
  }
  // A board whose run succeeds, so that it ends without a key wait.
  TempDir board;
  writeFile(board.file("VEXTRL.CFG"), settingsFile("", "", "TODAY"));
  writeFile(board.file("CALLERS.LOG"), "");
  const std::optional<std::string> run =
      onATerminal("cd " + board.path() + " && " + binary);
  if (!run) GTEST_SKIP() << "util-linux's script is not installed";
  ASSERT_NE(run->find("\x1b[2J"), std::string::npos) << "not a terminal";
  // The run puts the terminal's own text colour back once it is done.
  const std::size_t restored = run->rfind("\x1b[39m");
  ASSERT_NE(restored, std::string::npos);
  EXPECT_GT(restored, run->rfind("\x1b[97m"));
  TempDir empty;
  for (const char* option : {"--help", "--version"}) {
    const std::optional<std::string> shown =
        onATerminal("cd " + empty.path() + " && " + binary + " " + option);
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->empty()) << option;
    EXPECT_EQ(shown->find('\x1b'), std::string::npos) << option;
  }
  EXPECT_TRUE(listDirectory(empty.path()).empty());
}

// Arguments a board's script may pass; only a first --help or --version
// means anything.
const std::vector<std::vector<std::string>> kIgnoredArguments = {
    {"3"},           {"-N", "3"}, {"/N3", "Quill Harrow"},
    {"3", "--help"}, {"--HELP"},  {""}};

TEST(IgnoredArgumentTest, RunIsExactlyAsWithoutThem) {
  TempDir board;
  writeFile(board.file("VEXTRL.CFG"), settingsFile("", "", "TODAY"));
  writeFile(board.file("CALLERS.LOG"),
            crlfLines({logonLine("Quill Harrow", "03/15/95", "21:05"),
                       logoffLine("Quill Harrow", "03/15/95", "21:48")}));
  const ProgramResult plain = runWith(board, {});
  ASSERT_EQ(plain.exitStatus, 0) << plain.output;
  const std::string bulletin = readFile(board.file("TODAY.BBS"));
  const std::string colour = readFile(board.file("TODAY.ANS"));
  for (const std::vector<std::string>& arguments : kIgnoredArguments) {
    const std::string shown = ::testing::PrintToString(arguments);
    std::remove(board.file("TODAY.BBS").c_str());
    std::remove(board.file("TODAY.ANS").c_str());
    const ProgramResult result = runWith(board, arguments);
    EXPECT_EQ(result.exitStatus, 0) << shown;
    EXPECT_EQ(result.output, plain.output) << shown;
    EXPECT_EQ(readFile(board.file("TODAY.BBS")), bulletin) << shown;
    EXPECT_EQ(readFile(board.file("TODAY.ANS")), colour) << shown;
  }
}

TEST(IgnoredArgumentTest, FailureIsReportedAsWithoutThem) {
  TempDir dir;
  const ProgramResult plain = runWith(dir, {});
  EXPECT_EQ(plain.exitStatus, 1);
  const ProgramResult withNode = runWith(dir, {"3"});
  EXPECT_EQ(withNode.exitStatus, 1);
  EXPECT_EQ(withNode.output, plain.output);
}

}  // namespace
}  // namespace vextrel::testing
