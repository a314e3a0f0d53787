// The 64 MiB of text storage at its edge: a day of calls whose names of
// 32,000 bytes each, with the 43 bytes every call keeps besides its name,
// just fit, and the same day with one call more.
#include <gtest/gtest.h>

#include <string>

#include "support/board_files.h"
#include "support/program.h"
#include "support/temp_dir.h"

namespace vextrel::testing {
namespace {

constexpr char kDay[] = "1995-03-15";
constexpr char kLogDate[] = "03/15/95";

// Distinct names of 32,000 bytes, so that no two calls share a count.
std::string nameOfCall(int call) {
  std::string name = "Caller " + std::to_string(call) + " ";
  name.resize(32000, 'x');
  return name;
}

// `calls` calls of five minutes each; logoff lines carry no name.
std::string callerLog(int calls) {
  std::string log;
  for (int call = 1; call <= calls; ++call) {
    log += logonLine(nameOfCall(call), kLogDate, "12:00") + "\r\n";
    log += logoffLine("", kLogDate, "12:05") + "\r\n";
  }
  return log;
}

TEST(StringSpaceTest, DayAtTheEdgeOfTheStorageRunsAndOneCallMoreStops) {
  if (!haveFaketime()) GTEST_SKIP() << "faketime is not installed";
  struct Case {
    int calls;
    int exitStatus;
    std::string expected;  // in the plain bulletin, or in the output
  };
  const Case cases[] = {
      {2094, 0,
       "Activity for 03/15/95 includes 2094 call(s) for 174 hour(s) and 30 "
       "minute(s)\r\n"},
      {2095, 1, "\nOut of string space in module VEXTRL20 at address "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.calls) + " calls");
    TempDir dir;
    writeFile(dir.file("VEXTRL.CFG"), settingsFile("", "", "TODAY"));
    writeFile(dir.file("USERS.DAT"), "");
    writeFile(dir.file("CALLERS.LOG"), callerLog(c.calls));
    const ProgramResult result =
        runProgram(ProgramRun{VEXTREL_BINARY, dir.path(), kDay, {}});
    ASSERT_EQ(result.exitStatus, c.exitStatus) << result.output;
    if (c.exitStatus == 0) {
      EXPECT_NE(readFile(dir.file("TODAY.BBS")).find(c.expected),
                std::string::npos);
    } else {
      EXPECT_NE(result.output.find(c.expected), std::string::npos)
          << result.output;
      EXPECT_FALSE(fileExists(dir.file("TODAY.BBS")));
    }
  }
}

}  // namespace
}  // namespace vextrel::testing
