// What a run tells its operator beside the report line: a detail line on
// standard error after every failure's report, a warning for each mistake
// that gives a wrong bulletin with exit status 0, and `--check`, which
// explains a setup and writes nothing. Standard output, the exit status and
// the files stay what they are without these lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "support/board_files.h"
#include "support/program.h"
#include "support/temp_dir.h"

namespace vextrel::testing {
namespace {

// The whole standard output of a run that succeeds, so the warning tests compare it with ==.
// `reportOf` also puts it into a pattern unescaped: its dots match themselves there, but a
// bracket, plus or question mark added here would change what that pattern accepts.
const char kBanner[] =
    "Vextrel v2.0                       Oct 23rd,1993\n"
    "Today's callers, made into bulletins for your board\n"
    "\n";

// The date each run is given through `runIn`. It is the day of the log lines dated 03/15/95, and
// the tests that depend on it first require `haveFaketime()`.
constexpr char kToday[] = "1995-03-15";

// The report line of a failure with `message`, as it follows the banner.
std::regex reportOf(const std::string& message) {
  // `message` goes in as a pattern, not as plain text. The banner already ends in an empty line,
  // so the extra newline makes two empty lines before the report. The address is checked by its
  // shape alone: two groups of four upper-case hexadecimal digits.
  return std::regex(std::string(kBanner) + "\n" + message +
                    " in module VEXTRL20 at address [0-9A-F]{4}:[0-9A-F]{4}\n");
}

// A board of the worked example's caller log and user file, with settings
// `settings`.
struct Board {
  TempDir dir;
  // The settings file is written even when `settings` is empty, so a test that wants no VEXTRL.CFG
  // has to remove it afterwards.
  explicit Board(const std::string& settings) {
    const std::string fixture =
        std::string(VEXTREL_FIXTURES) + "/worked-example/";
    writeFile(dir.file("VEXTRL.CFG"), settings);
    writeFile(dir.file("CALLERS.LOG"), readFile(fixture + "CALLERS.LOG"));
    writeFile(dir.file("USERS.DAT"), readFile(fixture + "USERS.DAT"));
  }
};

ProgramResult runIn(
    const TempDir& dir, std::vector<std::string> arguments = {},
    std::vector<std::pair<std::string, std::string>> environment = {}) {
  ProgramRun run{VEXTREL_EXAMPLE_BINARY, dir.path(), kToday,
                 std::move(environment)};
  run.arguments = std::move(arguments);
  return runProgram(run);
}

// The current directory of a run in `dir`, as the host names it, as a
// pattern that matches it alone.
std::string hostDirectoryPattern(const TempDir& dir) {
  // A process that asks for its current directory gets a path with symbolic links resolved, so the
  // temporary directory's name is resolved in the same way before the two are compared.
  const std::string path = std::filesystem::canonical(dir.path()).string();
  // Puts a backslash before each character that has a meaning in a pattern: in the replacement,
  // `$&` stands for the character found. A path /tmp/a.b becomes /tmp/a\.b, whose dot no longer
  // matches any other character.
  return std::regex_replace(path, std::regex(R"([\\^$.|?*+()\[\]{}])"), "\\$&");
}

struct FailureCase {
  const char* label;
  // Written byte for byte, so a case chooses its own line ends.
  std::string settings;       // "" for no VEXTRL.CFG at all
  std::string message;        // the report's
  // Must match the whole line, so a case that leaves the end of the line open finishes with `.*`.
  std::string detailPattern;  // the detail line, $DIR for the board's
  bool onWindows = true;      // false: Windows names its drives itself
};

// Each case breaks one thing and leaves the rest of the board usable. The backslashes are escaped
// twice, for C++ and for the pattern: four in the source match one in the output. The two LOGS
// cases differ by one character: "LOGS\" names a directory that is not there and gives "Path not
// found", while "LOGS" joins with the file's name to LOGSCALLERS.LOG, a file missing from a
// directory that exists, and gives "File not found".
const FailureCase kFailures[] = {
    {"NoSettingsFile", "", "File not found",
     "vextrel: no VEXTRL.CFG in $DIR: the settings file is read from the "
     "current directory"},
    {"SettingsWithLfLineEnds", "1\n2\n\n\nTODAY\n6\n7\n25\n0\n",
     "Input past end of file",
     "vextrel: VEXTRL.CFG has LF line ends: every line must end in CR LF "
     "\\(unix2dos VEXTRL.CFG\\)"},
    {"ShortSettings", "1\r\n2\r\n\r\n", "Input past end of file",
     "vextrel: VEXTRL.CFG has 3 lines: it needs nine, .*"},
    {"UnmappedDrive", settingsFile("C:\\BBS\\", "", "TODAY"), "Path not found",
     "vextrel: cannot open the user file C:\\\\BBS\\\\USERS.DAT: DOS drive C: "
     "is not mapped \\(set VEXTREL_DRIVE_C to the host directory of drive "
     "C:\\)",
     false},
    {"MissingCallerLogDirectory", settingsFile("", "LOGS\\", "TODAY"),
     "Path not found",
     "vextrel: cannot open the caller log LOGS\\\\CALLERS.LOG( \\(.*\\))?: .* "
     "\\(line 4 of VEXTRL.CFG names its directory\\)"},
    {"CallerLogDirectoryWithoutItsSeparator", settingsFile("", "LOGS", "TODAY"),
     "File not found",
     "vextrel: cannot open the caller log LOGSCALLERS.LOG: .* \\(line 4 of "
     "VEXTRL.CFG, \"LOGS\", does not end in \\\\ or /, so the name runs on "
     "into the file's own\\)"},
    {"BadBulletinName", settingsFile("", "", "TO+DAY"), "Bad file name",
     "vextrel: cannot write the plain bulletin TO\\+DAY.BBS: a DOS name may "
     "not hold \"\\+\""},
    {"LastCallersThatDoNotParse", settingsFile("", "", "TODAY", "25", "1.5%"),
     "Type mismatch",
     "vextrel: line 9 of VEXTRL.CFG, \"1.5%\", is no number of calls to list "
     "\\(Type mismatch\\): .*"},
    {"NegativeCallTable", settingsFile("", "", "TODAY", "-1"),
     "Subscript out of range",
     "vextrel: line 8 of VEXTRL.CFG, \"-1\", asks for a call table the "
     "program cannot make: .*"},
};

class FailureDetailTest : public ::testing::TestWithParam<FailureCase> {
 protected:
  // A fatal failure in SetUp keeps the test's body from running, so without faketime a case ends
  // here and not in a confusing mismatch of dates.
  void SetUp() override { ASSERT_TRUE(haveFaketime()) << "install faketime"; }
};

// The run's report stays as it is, and its detail line follows it; --check
// gives the same report and the same detail line, and writes nothing.
TEST_P(FailureDetailTest, ReportThenTheLineThatSaysWhatToMend) {
  const FailureCase& given = GetParam();
#ifdef _WIN32
  if (!given.onWindows) GTEST_SKIP() << "Windows names its drives itself";
#endif
  Board board(given.settings);
  if (given.settings.empty()) std::remove(board.dir.file("VEXTRL.CFG").c_str());
  // Listed after the removal above, so that a case without settings does not expect a VEXTRL.CFG.
  const std::vector<std::string> before = listDirectory(board.dir.path());
  // The dollar sign is escaped because a bare one would mean the end of the text. A pattern
  // without $DIR comes through unchanged.
  const std::regex detail(std::regex_replace(given.detailPattern,
                                             std::regex("\\$DIR"),
                                             hostDirectoryPattern(board.dir)));

  const ProgramResult run = runIn(board.dir);
  EXPECT_EQ(run.exitStatus, 1);
  // A match of the whole output, not a search: a detail line or warning that strayed to standard
  // output would fail here.
  EXPECT_TRUE(std::regex_match(run.output, reportOf(given.message)))
      << run.output;
  // The detail comes last, after any warning of the settings.
  const std::vector<std::string> lines = programLines(run.errors);
  // Stops the test here, as `lines.back()` is undefined for an empty list.
  ASSERT_FALSE(lines.empty()) << run.errors;
  EXPECT_TRUE(std::regex_match(lines.back(), detail)) << lines.back();

  // USERS.DAT is taken out of both lists, so its presence does not count either way. Everything
  // else must be as before, which shows that a failed run leaves no half-made bulletin behind.
  std::vector<std::string> left = listDirectory(board.dir.path());
  std::erase(left, "USERS.DAT");  // created empty by a run, as ever
  std::vector<std::string> expected = before;
  std::erase(expected, "USERS.DAT");
  EXPECT_EQ(left, expected);

  // With USERS.DAT gone, the listing after --check also shows that it does not create the file as
  // a run does. Had the file stayed, that would go unnoticed.
  std::remove(board.dir.file("USERS.DAT").c_str());
  const std::vector<std::string> beforeCheck = listDirectory(board.dir.path());
  const ProgramResult check = runIn(board.dir, {"--check"});
  EXPECT_EQ(check.exitStatus, 1);
  // A search, because --check prints its explanation of the setup ahead of this report.
  EXPECT_TRUE(std::regex_search(
      check.output,
      std::regex("A run would fail:\n" + given.message +
                 " in module VEXTRL20 at address [0-9A-F]{4}:[0-9A-F]{4}\n$")))
      << check.output;
  // Exactly one line: where the run put warnings before its detail line, --check must not repeat
  // them on standard error.
  EXPECT_EQ(programLines(check.errors), std::vector<std::string>{lines.back()});
  EXPECT_EQ(listDirectory(board.dir.path()), beforeCheck) << "--check wrote";
}

INSTANTIATE_TEST_SUITE_P(Mistakes, FailureDetailTest,
                         ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<FailureCase>& info) {
                           // GoogleTest makes this the last part of the test's name, so a label
                           // must be unique in its table and hold only letters, digits and
                           // underscores.
                           return std::string(info.param.label);
                         });

struct WarningCase {
  const char* label;
  // Gets a board that already works and may replace any of its files.
  std::function<void(Board&)> makeMistake;
  // Compared in order with the listing of the board's directory, which does not go down into
  // subdirectories.
  std::vector<std::string> written;  // the files the run leaves, sorted
  std::string warning;               // a pattern of the one warning line
};

// Replaces the settings `Board` wrote; the values not passed here stay at the defaults of
// `settingsFile`.
void settingsOf(Board& board, const std::string& userFileDir,
                const std::string& logFileDir, const std::string& outputBase) {
  writeFile(board.dir.file("VEXTRL.CFG"),
            settingsFile(userFileDir, logFileDir, outputBase));
}

// The names in `written` follow from plain joining: "board" and USERS.DAT give a new file
// boardUSERS.DAT beside the old USERS.DAT, and "TODAY.BBS" gets a second extension, as
// TODAY.BBS.BBS. For "out/" the bulletins are out/.BBS and out/.ANS, inside the subdirectory, so
// only "out" is listed.
const WarningCase kWarnings[] = {
    {"UserFileDirectoryWithoutItsSeparator",
     [](Board& board) {
       std::filesystem::create_directory(board.dir.file("board"));
       settingsOf(board, "board", "", "TODAY");
     },
     {"CALLERS.LOG", "TODAY.ANS", "TODAY.BBS", "USERS.DAT", "VEXTRL.CFG",
      "board", "boardUSERS.DAT"},
     "vextrel: warning: line 3 of VEXTRL.CFG, \"board\", does not end in \\\\ "
     "or /: the file is \"boardUSERS.DAT\"; a directory needs its final "
     "backslash"},
    {"BulletinBaseIsADirectory",
     [](Board& board) {
       // The directory has to exist: without it the bulletins could not be created, and the run
       // would fail instead of warning.
       std::filesystem::create_directory(board.dir.file("out"));
       settingsOf(board, "", "", "out/");
     },
     {"CALLERS.LOG", "USERS.DAT", "VEXTRL.CFG", "out"},
     "vextrel: warning: line 5 of VEXTRL.CFG, \"out/\", has no base name: the "
     "bulletins are the hidden \"out/.BBS\" and \"out/.ANS\"; .*"},
    {"BulletinBaseWithAnExtension",
     [](Board& board) { settingsOf(board, "", "", "TODAY.BBS"); },
     {"CALLERS.LOG", "TODAY.BBS.ANS", "TODAY.BBS.BBS", "USERS.DAT",
      "VEXTRL.CFG"},
     "vextrel: warning: line 5 of VEXTRL.CFG, \"TODAY.BBS\", already has an "
     "extension: .*"},
    {"CallerLogWithLfLineEnds",
     [](Board& board) {
       settingsOf(board, "", "", "TODAY");
       // The same two calls as a good log would hold, but joined by a lone LF, so the line ends
       // are the only mistake.
       writeFile(board.dir.file("CALLERS.LOG"),
                 logonLine("Quill Harrow", "03/15/95", "21:05") + "\n" +
                     logoffLine("Quill Harrow", "03/15/95", "21:48") + "\n");
     },
     {"CALLERS.LOG", "TODAY.ANS", "TODAY.BBS", "USERS.DAT", "VEXTRL.CFG"},
     "vextrel: warning: the caller log CALLERS.LOG has LF line ends and no "
     "CR, so it reads as one single line: .*"},
};

class WarningTest : public ::testing::TestWithParam<WarningCase> {
 protected:
  void SetUp() override { ASSERT_TRUE(haveFaketime()) << "install faketime"; }
};

// The run goes on as written and exits 0, its standard output the banner
// alone; the warning comes once, on standard error, and VEXTREL_QUIET=1
// silences it. --check gives the same warning and writes nothing.
TEST_P(WarningTest, RunGoesOnAndSaysWhatItTookTheSettingsFor) {
  const WarningCase& given = GetParam();
  Board board(settingsFile("", "", "TODAY"));
  given.makeMistake(board);
  const std::vector<std::string> before = listDirectory(board.dir.path());
  // --check goes first, while there are no bulletins yet. After a run, a --check that wrote them
  // would leave the same listing and pass.
  const ProgramResult check = runIn(board.dir, {"--check"});
  EXPECT_EQ(check.exitStatus, 0) << check.output;
  EXPECT_EQ(listDirectory(board.dir.path()), before) << "--check wrote";
  const std::regex warning(given.warning);
  const std::string checkWarning = std::regex_replace(
      given.warning, std::regex("^vextrel: warning: "), "Warning: ");
  EXPECT_TRUE(std::regex_search(check.output, std::regex(checkWarning)))
      << check.output;

  const ProgramResult run = runIn(board.dir);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.output, kBanner);
  const std::vector<std::string> lines = programLines(run.errors);
  // Exactly one, so a mistake may not set off a second warning; it also guards `lines[0]` below.
  ASSERT_EQ(lines.size(), 1u) << run.errors;
  EXPECT_TRUE(std::regex_match(lines[0], warning)) << lines[0];
  EXPECT_EQ(listDirectory(board.dir.path()), given.written);

  // This run finds the bulletins of the one before and writes over them, so only its output and
  // exit status are checked.
  const ProgramResult quiet = runIn(board.dir, {}, {{"VEXTREL_QUIET", "1"}});
  EXPECT_EQ(quiet.exitStatus, 0);
  EXPECT_EQ(quiet.output, kBanner);
  EXPECT_TRUE(programLines(quiet.errors).empty()) << quiet.errors;
}

INSTANTIATE_TEST_SUITE_P(Mistakes, WarningTest, ::testing::ValuesIn(kWarnings),
                         [](const ::testing::TestParamInfo<WarningCase>& info) {
                           return std::string(info.param.label);
                         });

TEST(CheckTest, ExplainsTheWorkedExampleAndWritesNothing) {
  ASSERT_TRUE(haveFaketime()) << "install faketime";
  const std::string fixture =
      std::string(VEXTREL_FIXTURES) + "/worked-example/";
  Board board(readFile(fixture + "VEXTRL.CFG"));
  const std::vector<std::string> before = listDirectory(board.dir.path());
  const ProgramResult check = runIn(board.dir, {"--check"});
  EXPECT_EQ(check.exitStatus, 0) << check.output;
  // Fragments in place of the full text. Those that end in a newline also pin the end of the name,
  // so TODAY.BBS with anything after it would not pass.
  for (const char* part :
       {"VEXTRL.CFG in ", ", as read:\n", "  8  ", "  9  \"0\"",
        "lists all of today's calls", "user file        USERS.DAT\n",
        "caller log       CALLERS.LOG\n", "of today's calls",
        "plain bulletin   TODAY.BBS\n", "missing: a run creates it",
        "Title: the board name \"Example Board\"", "A run would succeed.\n"}) {
    EXPECT_NE(check.output.find(part), std::string::npos) << part;
  }
  // A correct setup must give no warning on either stream; a false alarm would fail here.
  EXPECT_EQ(check.output.find("Warning"), std::string::npos) << check.output;
  EXPECT_EQ(check.output.find('\x1b'), std::string::npos);
  EXPECT_TRUE(programLines(check.errors).empty()) << check.errors;
  EXPECT_EQ(listDirectory(board.dir.path()), before);
}

TEST(CheckTest, TellsWhatTheNumbersAndTheLogWillMean) {
  ASSERT_TRUE(haveFaketime()) << "install faketime";
  // Two values that are easily misread: 2.5 gives room for 2 calls, and "0 " with its trailing
  // blank is the number 0, not the exact text "0" that lists all calls.
  Board board(settingsFile("", "", "TODAY", "2.5", "0 "));
  // 300 bytes are one record of 256 and 44 left over, the two numbers expected below.
  writeFile(board.dir.file("USERS.DAT"), std::string(300, '\0'));
  // A single logon on the day before `kToday`, hence 0 of today's calls and the warning about the
  // last logon.
  writeFile(board.dir.file("CALLERS.LOG"),
            crlfLines({logonLine("Quill Harrow", "03/14/95", "21:05")}));
  const ProgramResult check = runIn(board.dir, {"--check"});
  EXPECT_EQ(check.exitStatus, 0) << check.output;
  // Warnings change the closing sentence but not the exit status, which stays 0.
  for (const char* part :
       {"room for 2 calls a day",
        "lists the last 0 of today's calls (only "
        "\"0\" alone lists all)",
        "300 bytes, 1 record",
        "Warning: the user file is 300 bytes, not a "
        "whole number of 256-byte records: the last 44 bytes are not read",
        "last logon 03-14-95, 0 of today's calls",
        "Warning: the caller log's last logon is not today's, 03-15-1995",
        "A run would succeed, but see the warnings.\n"}) {
    EXPECT_NE(check.output.find(part), std::string::npos) << part;
  }
}

TEST(UnixHabitTest, UnknownOptionsAreNamedAndIgnored) {
  ASSERT_TRUE(haveFaketime()) << "install faketime";
  Board board(settingsFile("", "", "TODAY"));
  // The silent case: a node number is no option, so nothing is said about it.
  const ProgramResult plain = runIn(board.dir, {"3"});
  EXPECT_TRUE(programLines(plain.errors).empty()) << plain.errors;
  const ProgramResult mistyped = runIn(board.dir, {"--verison", "3"});
  EXPECT_EQ(mistyped.exitStatus, 0);
  EXPECT_EQ(mistyped.output, plain.output);
  // The full list, so the "3" passed along with the mistyped option must not be named too.
  EXPECT_EQ(programLines(mistyped.errors),
            std::vector<std::string>{
                "vextrel: unknown option --verison, ignored; see --help"});
}

TEST(UnixHabitTest, AUtf8BoardNameIsWrittenInCodePage437) {
  ASSERT_TRUE(haveFaketime()) << "install faketime";
#ifdef _WIN32
  GTEST_SKIP() << "Windows converts its environment itself";
#endif
  Board board(settingsFile("", "", "TODAY"));
  const ProgramResult run =
      runIn(board.dir, {}, {{"VEXTREL_BOARD_NAME", "Café Mörkö"}});
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  const std::string bulletin = readFile(board.dir.file("TODAY.BBS"));
  // In code page 437, é is 82 and ö is 94 in hexadecimal. A \x escape runs on through every
  // hexadecimal digit after it, so a letter from a to f right behind one would need a split
  // literal; here a blank or an r follows.
  EXPECT_NE(bulletin.find("Caf\x82 M\x94rk\x94 presents"), std::string::npos);
  // The name must not also stand somewhere in its UTF-8 bytes.
  EXPECT_EQ(bulletin.find("Café"), std::string::npos);
}

#ifndef _WIN32
// As coreutils do: a text that cannot be written is a failure.
TEST(UnixHabitTest, HelpAndVersionToAFullDeviceFail) {
  TempDir dir;
  std::string binary;
  // The command may be several words, so they are joined by blanks for the shell, which splits
  // them again.
  for (const std::string& word : programCommand(VEXTREL_EXAMPLE_BINARY)) {
    binary += (binary.empty() ? "" : " ") + word;
  }
  for (const char* option : {"--help", "--version"}) {
    const std::string errors = dir.file("errors");
    // Every write to /dev/full fails for lack of space, while standard error goes to a file that
    // can still be read.
    const int status = std::system(("cd " + dir.path() + " && " + binary + " " +
                                    option + " >/dev/full 2>" + errors)
                                       .c_str());
    // `std::system` returns a wait status, and WEXITSTATUS means something only if the shell
    // exited by itself.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << option;
    EXPECT_EQ(
        programLines(readFile(errors)),
        std::vector<std::string>{
            "vextrel: cannot write the " +
            std::string(option == std::string("--help") ? "help" : "version") +
            " text: No space left on device"});
  }
}
#endif

}  // namespace
}  // namespace vextrel::testing
