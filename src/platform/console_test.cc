#include "platform/console.h"

#include <gtest/gtest.h>

#include <string>

#include "support/redirected_output.h"
#include "support/temp_dir.h"

namespace vextrel {
namespace {

using testing::RedirectedOutput;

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
    EXPECT_FALSE(console.interactive());
  }
  EXPECT_EQ(testing::readFile(path),
            std::string("Vextrel v2.0\n\xcd\x00\x1b", 16));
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
