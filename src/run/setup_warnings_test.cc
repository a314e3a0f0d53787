/*
 * Compares warning texts word for word: a table of settings goes through settingsWarnings, and the
 * four combinations of CR seen and LF seen go to callerLogWarning. The paths are plain strings,
 * and the tests create no files. A change of wording in a warning must be made here too.
 */
#include "run/setup_warnings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vextrel {
namespace {

// One setup and what it must give. An empty list of warnings means that the setup has to pass in
// silence.
struct WarningCase {
  std::string userFileDir;
  std::string logFileDir;
  std::string outputBase;
  std::vector<std::string> warnings;
};

// The paths of lines 3, 4 and 5 that a run takes as written but that name
// other files than the operator meant; sound ones give no warning.
const WarningCase kCases[] = {
    {"C:\\BBS\\", "C:\\BBS\\LOGS\\", "C:\\BBS\\TODAY", {}},
    {"", "", "TODAY", {}},
    {"/srv/bbs/", "LOGS/", "out/TODAY", {}},
    {"..\\", "", "..\\TODAY", {}},
    {"C:\\BBS",
     "",
     "TODAY",
     {"line 3 of VEXTRL.CFG, \"C:\\BBS\", does not end in "
      "\\ or /: the file is \"C:\\BBSUSERS.DAT\"; a directory needs its final "
      "backslash"}},
    {"C:\\BBS\\ ",
     "",
     "TODAY",
     {"line 3 of VEXTRL.CFG, \"C:\\BBS\\ \", has a blank at "
      "its end, which is part of the name: the file is \"C:\\BBS\\ "
      "USERS.DAT\"",
      "line 3 of VEXTRL.CFG, \"C:\\BBS\\ \", does not end "
      "in \\ or /: the file is \"C:\\BBS\\ USERS.DAT\"; a directory needs its "
      "final backslash"}},
    {"",
     " LOGS\\",
     "TODAY",
     {"line 4 of VEXTRL.CFG, \" LOGS\\\", has a blank at "
      "its start, which is part of the name: the file is \" "
      "LOGS\\CALLERS.LOG\""}},
    {"",
     "",
     "C:\\BBS\\",
     {"line 5 of VEXTRL.CFG, \"C:\\BBS\\\", has no base "
      "name: the bulletins are the hidden \"C:\\BBS\\.BBS\" and "
      "\"C:\\BBS\\.ANS\"; write one such as C:\\BBS\\TODAY"}},
    {"",
     "",
     "",
     {"line 5 of VEXTRL.CFG, \"\", has no base name: the "
      "bulletins are the hidden \".BBS\" and \".ANS\"; write one such as "
      "C:\\BBS\\TODAY"}},
    {"",
     "",
     "C:\\BBS\\TODAY.BBS",
     {"line 5 of VEXTRL.CFG, \"C:\\BBS\\TODAY.BBS\", "
      "already has an extension: the bulletins are \"C:\\BBS\\TODAY.BBS.BBS\" "
      "and \"C:\\BBS\\TODAY.BBS.ANS\"; write the base name alone"}},
    // Code page 437 is shown in UTF-8: an e acute.
    {"CAF\x90",
     "",
     "TODAY",
     {"line 3 of VEXTRL.CFG, \"CAF\xC3\x89\", does not end "
      "in \\ or /: the file is \"CAF\xC3\x89USERS.DAT\"; a directory needs "
      "its final backslash"}},
};

TEST(SetupWarningsTest, PathsThatNameOtherFilesThanMeant) {
  for (const WarningCase& given : kCases) {
    // Made anew for each case, so no path of an earlier case is left in it.
    Settings settings;
    settings.userFileDir = given.userFileDir;
    settings.logFileDir = given.logFileDir;
    settings.outputBase = given.outputBase;
    // A failed EXPECT_EQ lets the loop go on, so the three paths are printed to tell which case
    // failed.
    EXPECT_EQ(settingsWarnings(settings), given.warnings)
        << given.userFileDir << " | " << given.logFileDir << " | "
        << given.outputBase;
  }
}

// Lines end at CR, so a file with LF alone never ends a line.
TEST(SetupWarningsTest, ACallerLogOfLfLineEndsAndNoCr) {
  EXPECT_EQ(callerLogWarning("C:\\LOGS\\CALLERS.LOG", false, true),
            "the caller log C:\\LOGS\\CALLERS.LOG has LF "
            "line ends and no CR, so it reads as one single line: every line "
            "must end in CR LF (unix2dos)");
  // One CR seen is enough to keep the warning away, with or without LF; with neither byte seen
  // there is nothing to warn of.
  EXPECT_EQ(callerLogWarning("CALLERS.LOG", true, true), "");
  EXPECT_EQ(callerLogWarning("CALLERS.LOG", true, false), "");
  EXPECT_EQ(callerLogWarning("CALLERS.LOG", false, false), "");
}

}  // namespace
}  // namespace vextrel
