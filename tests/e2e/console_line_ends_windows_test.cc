// What a Windows program writes to a file or a pipe, such as a batch file's
// "vextrel.exe > VEXTREL.OUT", ends its lines in CR LF, as Windows's text
// files do, so that the board's Notepad and TYPE show them as lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/board_files.h"
#include "support/program.h"
#include "support/temp_dir.h"

namespace vextrel::testing {
namespace {

TEST(ConsoleLineEndsTest, EveryLineWrittenToAFileEndsInCrLf) {
  struct Case {
    const char* label;
    std::vector<std::string> arguments;
    bool withSettings;
    int exitStatus;
  };
  const Case cases[] = {
      {"the help", {"--help"}, false, 0},
      {"the version", {"--version"}, false, 0},
      {"a run's banner", {}, true, 0},
      {"a failed run's report", {}, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    if (c.withSettings) {
      writeFile(dir.file("VEXTRL.CFG"), settingsFile("", "", "TODAY"));
      writeFile(dir.file("CALLERS.LOG"), "");
    }
    ProgramRun run{VEXTREL_BINARY, dir.path(), "", {}};
    run.arguments = c.arguments;
    const ProgramResult result = runProgram(run);
    EXPECT_EQ(result.exitStatus, c.exitStatus) << result.output;
    EXPECT_FALSE(result.output.empty());
    EXPECT_TRUE(result.crLfLineEnds) << result.output;
  }
}

}  // namespace
}  // namespace vextrel::testing
