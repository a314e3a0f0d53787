/*
 * Checks the detail line word for word against a table of failures, each with its step, cause and,
 * where they matter, settings and reading counts. The first test builds a progress from each entry
 * and compares the whole line; the second walks the list of all messages and fails when one has no
 * entry, so a new message needs a case here. The third covers the conversion from code page 437 on
 * its own. Settings start from one valid board, and withLine spoils a single line of it.
 */
#include "run/failure_detail.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/failure_messages.h"

namespace vextrel {
namespace {

// The settings of a board in C:\BBS, as the cases change them.
Settings boardSettings() {
  Settings settings;
  // Both directories end in a backslash, so the hint about a missing separator stays away unless a
  // case asks for it.
  settings.userFileDir = "C:\\BBS\\";
  // Differs from the user file's directory, so a detail that took the wrong setting would show it
  // in its path.
  settings.logFileDir = "C:\\BBS\\LOGS\\";
  // Has no extension, because the code under test adds it: the plain bulletin becomes
  // C:\BBS\TODAY.BBS and the colour one C:\BBS\TODAY.ANS.
  settings.outputBase = "C:\\BBS\\TODAY";
  settings.maxCallsLine = "50";
  settings.lastCallers = "0";
  return settings;
}

// The order of the fields is the order of the braces in the table. The two that many cases do not
// need come last, so that a case can leave them out.
struct DetailCase {
  std::string_view message;
  // Decides the file and the verb: an input/output error in the user file step says "cannot read
  // the user file", a full disk in the colour step "cannot write the colour bulletin".
  RunStep step;
  // Holds the DOS path, the host path and the host's words, in that order. An empty cause makes
  // the detail fall back on the step's own file and on the message, as the "Out of paper" case
  // shows.
  FailureCause cause;
  // The whole line expected, with the "vextrel: " in front and no line end.
  std::string detail;
  // A case that leaves this out gets the valid board. The three cases that write {} here to reach
  // `reading` get empty settings instead, which does no harm because the settings step answers
  // from the reading alone.
  Settings settings = boardSettings();
  SettingsReading reading = {};
};

// Gives the valid board with one line replaced, numbered as in VEXTRL.CFG. Only the lines that the
// details quote or test are known; any other number returns the board unchanged, so a new case for
// another line needs a branch here.
Settings withLine(int line, std::string value) {
  Settings settings = boardSettings();
  switch (line) {
    case 3:
      // Used with "D:", which ends in no separator. The separator hint still stays away there,
      // because it is given only for a file or path not found and that case has the device
      // unavailable.
      settings.userFileDir = value;
      break;
    case 4:
      // Used with C:\BBS\LOGS to bring out the separator hint. The cause in that case spells the
      // run-together name C:\BBS\LOGSCALLERS.LOG by hand, since nothing here derives it from the
      // setting.
      settings.logFileDir = value;
      break;
    case 8:
      // Four cases use this, one for each answer about the call table: "99999", "1.5%", "-1" and
      // "30000".
      settings.maxCallsLine = value;
      break;
    case 9:
      settings.lastCallers = value;
      break;
  }
  return settings;
}

// Every failure a run can give, in the step that gives it, with the line
// that tells the operator what to mend.
const std::vector<DetailCase>& detailCases() {
  // Built once, on the first call, and shared by the two tests that walk it. Being static, it
  // outlives the reference returned and the views the second test collects.
  static const std::vector<DetailCase> cases = {
      {msg::kFileNotFound,
       RunStep::kSettings,
       {"VEXTRL.CFG", "VEXTRL.CFG", "No such file or directory"},
       "vextrel: no VEXTRL.CFG in /srv/bbs: the settings file is read from "
       "the current directory"},
      {msg::kFileNotFound,
       RunStep::kCallerLog,
       {"C:\\BBS\\LOGS\\CALLERS.LOG", "/srv/dos/c/BBS/LOGS/CALLERS.LOG",
        "No such file or directory"},
       "vextrel: cannot open the caller log C:\\BBS\\LOGS\\CALLERS.LOG "
       "(/srv/dos/c/BBS/LOGS/CALLERS.LOG): No such file or directory (line 4 "
       "of VEXTRL.CFG names its directory)"},
      {msg::kFileNotFound,
       RunStep::kCallerLog,
       {"C:\\BBS\\LOGSCALLERS.LOG", "/srv/dos/c/BBS/LOGSCALLERS.LOG",
        "No such file or directory"},
       "vextrel: cannot open the caller log C:\\BBS\\LOGSCALLERS.LOG "
       "(/srv/dos/c/BBS/LOGSCALLERS.LOG): No such file or directory (line 4 "
       "of VEXTRL.CFG, \"C:\\BBS\\LOGS\", does not end in \\ or /, so the "
       "name runs on into the file's own)",
       withLine(4, "C:\\BBS\\LOGS")},
      {msg::kPathNotFound,
       RunStep::kCallerLog,
       {"C:\\BBS\\LOGS\\CALLERS.LOG", "",
        "DOS drive C: is not mapped (set VEXTREL_DRIVE_C to the host "
        "directory of drive C:)"},
       "vextrel: cannot open the caller log C:\\BBS\\LOGS\\CALLERS.LOG: DOS "
       "drive C: is not mapped (set VEXTREL_DRIVE_C to the host directory of "
       "drive C:)"},
      {msg::kPathNotFound,
       RunStep::kUserFileCount,
       {"C:\\BBS\\USERS.DAT", "", "no directory BBS in /srv/dos/c"},
       "vextrel: cannot open the user file C:\\BBS\\USERS.DAT: no "
       "directory BBS in /srv/dos/c (line 3 of VEXTRL.CFG names its "
       "directory)"},
      {msg::kDeviceUnavailable,
       RunStep::kLocations,
       {"D:USERS.DAT", "",
        "DOS drive D: is not mapped (set VEXTREL_DRIVE_D to the host "
        "directory of drive D:)"},
       "vextrel: cannot open the user file D:USERS.DAT: DOS drive D: is not "
       "mapped (set VEXTREL_DRIVE_D to the host directory of drive D:)",
       withLine(3, "D:")},
      {msg::kPermissionDenied,
       RunStep::kPlainBulletin,
       {"C:\\BBS\\TODAY.BBS", "/srv/dos/c/BBS/TODAY.BBS",
        "Read-only file system"},
       "vextrel: cannot write the plain bulletin C:\\BBS\\TODAY.BBS "
       "(/srv/dos/c/BBS/TODAY.BBS): Read-only file system (another program "
       "holds the file, or its disk is write-protected)"},
      {msg::kAccessError,
       RunStep::kColourBulletin,
       {"C:\\BBS\\TODAY.ANS", "/srv/dos/c/BBS/TODAY.ANS", "Is a directory"},
       "vextrel: cannot write the colour bulletin C:\\BBS\\TODAY.ANS "
       "(/srv/dos/c/BBS/TODAY.ANS): Is a directory (the file is read-only or "
       "a directory, or this user may not use it)"},
      {msg::kTooManyFiles,
       RunStep::kPlainBulletin,
       {"C:\\BBS\\TODAY.BBS", "/srv/dos/c/BBS/TODAY.BBS",
        "Too many open files"},
       "vextrel: cannot write the plain bulletin C:\\BBS\\TODAY.BBS "
       "(/srv/dos/c/BBS/TODAY.BBS): Too many open files (its directory has "
       "no room for another entry, or no file handle is free)"},
      {msg::kBadFileName,
       RunStep::kPlainBulletin,
       {"C:\\BBS\\TODAY+.BBS", "", "a DOS name may not hold \"+\""},
       "vextrel: cannot write the plain bulletin C:\\BBS\\TODAY+.BBS: a DOS "
       "name may not hold \"+\""},
      {msg::kDiskFull,
       RunStep::kColourBulletin,
       {"C:\\BBS\\TODAY.ANS", "/srv/dos/c/BBS/TODAY.ANS",
        "No space left on device"},
       "vextrel: cannot write the colour bulletin C:\\BBS\\TODAY.ANS "
       "(/srv/dos/c/BBS/TODAY.ANS): No space left on device (free some room "
       "on its disk)"},
      {msg::kDeviceIoError,
       RunStep::kUserFileCount,
       {"C:\\BBS\\USERS.DAT", "/srv/dos/c/BBS/USERS.DAT", "Input/output error"},
       "vextrel: cannot read the user file C:\\BBS\\USERS.DAT "
       "(/srv/dos/c/BBS/USERS.DAT): Input/output error"},
      {msg::kDiskNotReady,
       RunStep::kCallerLog,
       {"C:\\BBS\\LOGS\\CALLERS.LOG", "/mnt/c/CALLERS.LOG", "No medium found"},
       "vextrel: cannot read the caller log C:\\BBS\\LOGS\\CALLERS.LOG "
       "(/mnt/c/CALLERS.LOG): No medium found"},
      {msg::kDeviceTimeout,
       RunStep::kSettings,
       {"VEXTRL.CFG", "VEXTRL.CFG", "Connection timed out"},
       "vextrel: cannot read the settings file VEXTRL.CFG: Connection timed "
       "out"},
      {msg::kDiskMediaError,
       RunStep::kCallerLog,
       {"C:\\BBS\\LOGS\\CALLERS.LOG", "/mnt/c/CALLERS.LOG",
        "Wrong medium type"},
       "vextrel: cannot read the caller log C:\\BBS\\LOGS\\CALLERS.LOG "
       "(/mnt/c/CALLERS.LOG): Wrong medium type"},
      // No host gives these two; a detail without a cause names the step's
      // file and the message.
      {msg::kOutOfPaper,
       RunStep::kPlainBulletin,
       {},
       "vextrel: cannot write the plain bulletin C:\\BBS\\TODAY.BBS: Out of "
       "paper"},
      {msg::kDeviceFault,
       RunStep::kColourBulletin,
       {},
       "vextrel: cannot write the colour bulletin C:\\BBS\\TODAY.ANS: Device "
       "fault"},
      {msg::kAccessError,
       RunStep::kPutInPlace,
       {"C:\\BBS\\TODAY.ANS", "/srv/dos/c/BBS/TODAY.ANS", "Permission denied"},
       "vextrel: cannot replace the colour bulletin C:\\BBS\\TODAY.ANS "
       "(/srv/dos/c/BBS/TODAY.ANS): Permission denied (the file is read-only "
       "or a directory, or this user may not use it)"},
      {msg::kPathNotFound,
       RunStep::kWebPage,
       {"/srv/www/bbs/index.html", "", "no directory bbs in /srv/www"},
       "vextrel: cannot write the web page /srv/www/bbs/index.html: no "
       "directory bbs in /srv/www"},
      {msg::kInputPastEnd,
       RunStep::kSettings,
       {},
       "vextrel: VEXTRL.CFG has LF line ends: every line must end in CR LF "
       "(unix2dos VEXTRL.CFG)",
       {},
       {1, true}},
      {msg::kInputPastEnd,
       RunStep::kSettings,
       {},
       "vextrel: VEXTRL.CFG has 5 lines: it needs nine, one setting on each "
       "(see vextrel --help; a Ctrl-Z byte ends the file)",
       {},
       {5, false}},
      {msg::kIllegalFunctionCall,
       RunStep::kSettings,
       {},
       "vextrel: line 3 of VEXTRL.CFG is 32767 bytes or longer: is it the "
       "settings file?",
       {},
       {2, false}},
      {msg::kOverflow,
       RunStep::kCallTable,
       {},
       "vextrel: line 8 of VEXTRL.CFG, \"99999\", is a number beyond 32767: "
       "write how many calls a day the table has room for, a whole number "
       "from 1 up such as 50",
       withLine(8, "99999")},
      {msg::kTypeMismatch,
       RunStep::kCallTable,
       {},
       "vextrel: line 8 of VEXTRL.CFG, \"1.5%\", is no whole number that "
       "fits its % or & mark: write how many calls a day the table has room "
       "for, a whole number from 1 up such as 50",
       withLine(8, "1.5%")},
      {msg::kSubscriptOutOfRange,
       RunStep::kCallTable,
       {},
       "vextrel: line 8 of VEXTRL.CFG, \"-1\", asks for a call table the "
       "program cannot make: write how many calls a day the table has room "
       "for, a whole number from 1 up such as 50",
       withLine(8, "-1")},
      {msg::kOutOfMemory,
       RunStep::kCallTable,
       {},
       "vextrel: line 8 of VEXTRL.CFG, \"30000\", asks for a call table "
       "larger than memory allows: write how many calls a day the table has "
       "room for, a whole number from 1 up such as 50",
       withLine(8, "30000")},
      {msg::kOutOfMemory,
       RunStep::kCallerLog,
       {},
       "vextrel: out of memory while reading the caller log "
       "C:\\BBS\\LOGS\\CALLERS.LOG: give the program more memory"},
      {msg::kIllegalFunctionCall,
       RunStep::kCallerLog,
       {},
       "vextrel: the caller log C:\\BBS\\LOGS\\CALLERS.LOG has a line of "
       "32767 bytes or more (a log with LF line ends is one single line: "
       "unix2dos)"},
      {msg::kOutOfStringSpace,
       RunStep::kCallerLog,
       {},
       "vextrel: the caller log C:\\BBS\\LOGS\\CALLERS.LOG has lines too long "
       "to hold (a log with LF line ends is one single line: unix2dos)"},
      {msg::kOutOfStringSpace,
       RunStep::kLocations,
       {},
       "vextrel: Out of string space while reading the user file "
       "C:\\BBS\\USERS.DAT"},
      {msg::kTypeMismatch,
       RunStep::kDayTotals,
       {},
       "vextrel: line 9 of VEXTRL.CFG, \"1.5%\", is no number of calls to "
       "list (Type mismatch): write 0 for all of today's calls, or how many "
       "of the last ones to list",
       withLine(9, "1.5%")},
      // A count on line 9 that does not parse stops the run where the first
      // bulletin needs it.
      {msg::kOverflow,
       RunStep::kPlainBulletin,
       {},
       "vextrel: line 9 of VEXTRL.CFG, \"1E40\", is no number of calls to "
       "list (Overflow): write 0 for all of today's calls, or how many of the "
       "last ones to list",
       withLine(9, "1E40")},
      {msg::kOutOfStringSpace,
       RunStep::kColourBulletin,
       {},
       "vextrel: Out of string space while writing the colour bulletin "
       "C:\\BBS\\TODAY.ANS: a text of the bulletin is longer than the program "
       "can hold; the title is the board name \"Caf\xC3\xA9\" with line 9 of "
       "VEXTRL.CFG, \"0\""},
  };
  return cases;
}

TEST(FailureDetailTest, EachFailureHasTheLineThatSaysWhatToMend) {
  for (const DetailCase& given : detailCases()) {
    // A fresh progress for each case keeps the settings and counts of one from leaking into the
    // next. The path of the web page stays empty, so a case for that step must give the path in
    // its cause.
    RunProgress progress;
    progress.step = given.step;
    progress.settings = given.settings;
    progress.settingsReading = given.reading;
    // Byte 82 hex is é in code page 437, and the line must show it as the UTF-8 bytes C3 A9. Only
    // the case about a bulletin text that is too long prints the name.
    progress.boardName = "Caf\x82";
    // The location can stay at its default, because the detail is made from the message and the
    // cause alone.
    const Failure failure(std::string(given.message), Location{}, given.cause);
    // The message printed on a mismatch does not always single out the case, as several messages
    // occur more than once; the expected text does.
    EXPECT_EQ(detailLine(failure, progress, "/srv/bbs"), given.detail)
        << given.message;
  }
}

TEST(FailureDetailTest, TheTableHoldsEveryMessage) {
  std::set<std::string_view> held;
  // A set, because messages repeat in the table. This proves that each message has a case
  // somewhere, not that it has one in every step that could give it.
  for (const DetailCase& given : detailCases()) held.insert(given.message);
  for (const std::string_view message : msg::kAll) {
    // The message streamed here is the one that still lacks a case.
    EXPECT_TRUE(held.contains(message)) << message;
  }
}

TEST(FailureDetailTest, TextsInCodePage437AreShownInUtf8) {
  RunProgress progress;
  progress.step = RunStep::kCallerLog;
  progress.settings.logFileDir = "C:\\CAF\x90\\";
  // The DOS path is left empty on purpose: the detail must then build it from the log directory
  // and CALLERS.LOG, and convert it. The host path holds the same byte 90, which must come out
  // untouched.
  const Failure failure(std::string(msg::kFileNotFound), Location{},
                        {"", "/srv/c/CAF\x90/CALLERS.LOG", "No such file"});
  // The host path as the host spells it, the DOS path converted.
  EXPECT_EQ(detailLine(failure, progress, "/srv/bbs"),
            "vextrel: cannot open the caller log C:\\CAF\xC3\x89\\CALLERS.LOG "
            "(/srv/c/CAF\x90/CALLERS.LOG): No such file (line 4 of VEXTRL.CFG "
            "names its directory)");
}

}  // namespace
}  // namespace vextrel
