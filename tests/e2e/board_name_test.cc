// The board's name at run time: VEXTREL_BOARD_NAME in the environment, when
// set and not empty, takes the place of the name the program was built with
// in both bulletins, and the title rules apply to it as to any name.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/program.h"
#include "support/temp_dir.h"

namespace vextrel::testing {
namespace {

struct NameCase {
  const char* label;
  std::optional<std::string> environment;  // nullopt: the variable is unset
  std::string name;                        // the name the title shows
  std::size_t indent;                      // the blanks before it
};

// `bytes` with the one occurrence of `from` replaced by `to`.
std::string replacedOnce(std::string bytes, const std::string& from,
                         const std::string& to) {
  const std::size_t at = bytes.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) bytes.replace(at, from.size(), to);
  return bytes;
}

class BoardNameTest : public ::testing::TestWithParam<NameCase> {
 protected:
  void SetUp() override { ASSERT_TRUE(haveFaketime()) << "install faketime"; }
};

// The worked example, built for "Example Board", with the name of the case:
// both bulletins are the example's but for the title's indent and name.
TEST_P(BoardNameTest, NamesTheBoardInBothBulletins) {
  const NameCase& given = GetParam();
  const std::string fixture =
      std::string(VEXTREL_FIXTURES) + "/worked-example/";
  TempDir board;
  for (const char* name : {"VEXTRL.CFG", "CALLERS.LOG", "USERS.DAT"}) {
    writeFile(board.file(name), readFile(fixture + name));
  }
  ProgramRun run{VEXTREL_EXAMPLE_BINARY, board.path(), "1995-03-15", {}};
  if (given.environment) {
    run.environment = {{"VEXTREL_BOARD_NAME", *given.environment}};
  }
  const ProgramResult result = runProgram(run);
  ASSERT_EQ(result.exitStatus, 0) << result.output;

  // The title's opening as the bulletin writes it, in `before` and `after`
  // the name (the colour sequences of the colour bulletin).
  const auto title = [](std::size_t indent, const std::string& name,
                        const std::string& before, const std::string& after) {
    return std::string(indent, ' ') + before + name + after + " presents";
  };
  EXPECT_EQ(readFile(board.file("TODAY.BBS")),
            replacedOnce(readFile(fixture + "TODAY.BBS"),
                         title(12, "Example Board", "", ""),
                         title(given.indent, given.name, "", "")));
  EXPECT_EQ(
      readFile(board.file("TODAY.ANS")),
      replacedOnce(readFile(fixture + "TODAY.ANS"),
                   title(12, "Example Board", "\x1b[36m", "\x1b[37m"),
                   title(given.indent, given.name, "\x1b[36m", "\x1b[37m")));
}

INSTANTIATE_TEST_SUITE_P(
    Names, BoardNameTest,
    ::testing::Values(
        NameCase{"Unset", std::nullopt, "Example Board", 12},
        NameCase{"EmptyIsUnset", "", "Example Board", 12},
        NameCase{"Set", "The Quiet Lantern", "The Quiet Lantern", 10},
        // Code page 437 bytes pass as they are: e acute, a double rule.
        NameCase{"BytesAsTheyAre", "Caf\x82 \xCD\xCD", "Caf\x82 \xCD\xCD", 14},
        // 38 characters make a title of 80 columns: written whole, no indent.
        NameCase{"TooWideIsWrittenWhole",
                 "The Quiet Lantern of the Western Hills",
                 "The Quiet Lantern of the Western Hills", 0},
        NameCase{"FarTooWideIsWrittenWhole",
                 "The Quiet Lantern of the Western Hills and the Long Valley",
                 "The Quiet Lantern of the Western Hills and the Long Valley",
                 0}),
    [](const ::testing::TestParamInfo<NameCase>& info) {
      return std::string(info.param.label);
    });

}  // namespace
}  // namespace vextrel::testing
