#include "run/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vextrel {
namespace {

struct RequestCase {
  std::vector<const char*> arguments;  // after the program's name
  Request request;
};

// Only a first argument spelt exactly as one of the options asks for it;
// whatever a board's script passes otherwise is a run.
const RequestCase kCases[] = {
    {{}, Request::kRun},
    {{"--help"}, Request::kHelp},
    {{"-h"}, Request::kHelp},
    {{"--version"}, Request::kVersion},
    {{"-V"}, Request::kVersion},
    {{"--help", "3"}, Request::kHelp},
    {{"-V", "--help"}, Request::kVersion},
    {{"3"}, Request::kRun},
    {{"3", "--help"}, Request::kRun},
    {{"--HELP"}, Request::kRun},
    {{"-v"}, Request::kRun},
    {{"-H"}, Request::kRun},
    {{"--help="}, Request::kRun},
    {{"--versio"}, Request::kRun},
    {{"-help"}, Request::kRun},
    {{""}, Request::kRun},
    {{"/N3", "-h"}, Request::kRun},
    {{"--check"}, Request::kCheck},
    {{"--check", "--help"}, Request::kCheck},
    {{"3", "--check"}, Request::kRun},
};

TEST(CommandLineTest, OnlyAFirstOptionAsksForItsText) {
  for (const RequestCase& given : kCases) {
    std::string shown;
    for (const char* argument : given.arguments) {
      shown += std::string(" [") + argument + "]";
    }
    EXPECT_EQ(requestOf(given.arguments), given.request) << shown;
  }
}

// Arguments that begin with "--" and are no option are named; node numbers,
// "--" alone and the options, wherever they stand, are not.
TEST(CommandLineTest, UnknownOptionsAreTheDoubleDashWordsOfNoOption) {
  const std::vector<const char*> arguments = {
      "--verison", "3",      "--",       "-x",  "--help",
      "--check",   "--HELP", "--node=3", "/N3", ""};
  const std::vector<std::string_view> expected = {"--verison", "--HELP",
                                                  "--node=3"};
  EXPECT_EQ(unknownOptions(arguments), expected);
  EXPECT_TRUE(unknownOptions({}).empty());
}

}  // namespace
}  // namespace vextrel
