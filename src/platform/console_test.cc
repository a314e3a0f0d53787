#include "platform/console.h"

#include <gtest/gtest.h>

#include <string>

#include "support/redirected_output.h"
#include "support/temp_dir.h"

namespace vextrel {
namespace {

using testing::RedirectedOutput;

// A file or pipe gets plain text, each line ended with the host's line end
// whether by lineEnd or by a line feed written (CR LF on Windows, whose
// written CR LF stays one).
TEST(ConsoleTest, WritesPlainTextWhenOutputIsNoTerminal) {
  testing::TempDir dir;
  const std::string path = dir.file("console.txt");
  {
    RedirectedOutput output(path);
    Console console;
    console.clearScreen();
    console.setForeground(11);
    console.write("Vextrel v2.0");
    console.setForeground(15);
    console.lineEnd();
    console.write(std::string("\xcd\x00\x1b", 3));
    console.write("\nline\nlast");
    console.write(kConsoleLineEnd);
    EXPECT_FALSE(console.interactive());
  }
  const std::string end(kConsoleLineEnd);
  EXPECT_EQ(testing::readFile(path), "Vextrel v2.0" + end +
                                         std::string("\xcd\x00\x1b", 3) + end +
                                         "line" + end + "last" + end);
}

TEST(ConsoleTest, SurvivesAClosedOrBrokenOutput) {
  for (const RedirectedOutput::Broken broken :
       {RedirectedOutput::Broken::kPipe, RedirectedOutput::Broken::kNothing}) {
    RedirectedOutput output(broken);
    Console console;
    console.write("to nobody");
    console.lineEnd();
  }
}

}  // namespace
}  // namespace vextrel
