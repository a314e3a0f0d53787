// The board's web page: VEXTREL_HTML names it, and the run writes it with
// the two bulletins, by the bulletins' path rules; unset or empty, the run is
// byte for byte what it was without a page.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/program.h"
#include "support/temp_dir.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vextrel::testing {
namespace {

const std::string kFixture = std::string(VEXTREL_FIXTURES) + "/worked-example/";

// The report line of a failed run, as it begins.
std::string reportOf(const std::string& message) {
  return "\n" + message + " in module VEXTRL20 at address ";
}

class WebPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(haveFaketime()) << "install faketime";
    for (const char* name : {"VEXTRL.CFG", "CALLERS.LOG", "USERS.DAT"}) {
      writeFile(board_.file(name), readFile(kFixture + name));
    }
  }

  // Runs the worked example's board with `environment` added.
  ProgramResult run(
      std::vector<std::pair<std::string, std::string>> environment) const {
    return runProgram(ProgramRun{VEXTREL_EXAMPLE_BINARY, board_.path(),
                                 "1995-03-15", std::move(environment)});
  }

  TempDir board_;
};

TEST_F(WebPageTest, WorkedExampleWritesThePageWithTheBulletins) {
  const ProgramResult result = run({{"VEXTREL_HTML", "TODAY.HTM"}});
  ASSERT_EQ(result.exitStatus, 0) << result.output;
  EXPECT_EQ(readFile(board_.file("TODAY.HTM")),
            readFile(kFixture + "TODAY.HTM"));
  EXPECT_EQ(readFile(board_.file("TODAY.BBS")),
            readFile(kFixture + "TODAY.BBS"));
  EXPECT_EQ(readFile(board_.file("TODAY.ANS")),
            readFile(kFixture + "TODAY.ANS"));
}

TEST_F(WebPageTest, UnsetOrEmptyWritesNoPageAndNothingElseChanges) {
  const ProgramResult unset = run({});
  ASSERT_EQ(unset.exitStatus, 0) << unset.output;
  const std::vector<std::string> files = listDirectory(board_.path());
  EXPECT_EQ(files,
            (std::vector<std::string>{"CALLERS.LOG", "TODAY.ANS", "TODAY.BBS",
                                      "USERS.DAT", "VEXTRL.CFG"}));
  const ProgramResult empty = run({{"VEXTREL_HTML", ""}});
  EXPECT_EQ(empty.exitStatus, 0);
  EXPECT_EQ(empty.output, unset.output);
  EXPECT_EQ(listDirectory(board_.path()), files);
  EXPECT_EQ(readFile(board_.file("TODAY.BBS")),
            readFile(kFixture + "TODAY.BBS"));
  EXPECT_EQ(readFile(board_.file("TODAY.ANS")),
            readFile(kFixture + "TODAY.ANS"));
}

// The page is renewed with the bulletins or not at all: a page that cannot
// be written leaves the previous bulletins as they were.
TEST_F(WebPageTest, APageInAMissingDirectoryIsPathNotFoundAndRenewsNothing) {
  writeFile(board_.file("TODAY.BBS"), "previous plain\r\n");
  writeFile(board_.file("TODAY.ANS"), "previous colour\r\n");
  const ProgramResult result = run({{"VEXTREL_HTML", "WWW/TODAY.HTM"}});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.output.find(reportOf("Path not found")), std::string::npos)
      << result.output;
  EXPECT_EQ(readFile(board_.file("TODAY.BBS")), "previous plain\r\n");
  EXPECT_EQ(readFile(board_.file("TODAY.ANS")), "previous colour\r\n");
  for (const std::string& name : listDirectory(board_.path())) {
    EXPECT_NE(name.front(), '.') << "a temporary was left: " << name;
  }
}

TEST_F(WebPageTest, ABadPageNameIsBadFileName) {
  const ProgramResult result = run({{"VEXTREL_HTML", "TODAY+.HTM"}});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.output.find(reportOf("Bad file name")), std::string::npos)
      << result.output;
  EXPECT_FALSE(fileExists(board_.file("TODAY+.HTM")));
}

#ifndef _WIN32
// A DOS path goes through the drive map and finds its directory whatever the
// letter case, as a bulletin's does.
TEST_F(WebPageTest, ADosPathGoesThroughTheDriveMap) {
  TempDir drive;
  ASSERT_EQ(mkdir(drive.file("www").c_str(), 0755), 0);
  const ProgramResult result = run({{"VEXTREL_DRIVE_W", drive.path()},
                                    {"VEXTREL_HTML", "W:\\WWW\\TODAY.HTM"}});
  ASSERT_EQ(result.exitStatus, 0) << result.output;
  EXPECT_EQ(readFile(drive.file("www/TODAY.HTM")),
            readFile(kFixture + "TODAY.HTM"));
}

mode_t modeOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 0777;
}

// A web server must read a new page, whatever the run's file-creation mask;
// an existing page keeps the mode its operator gave it, and a link to the
// page renews the file it points at.
TEST_F(WebPageTest, ANewPageIsReadableByAllAndAnOldOneKeepsItsMode) {
  const mode_t mask = umask(077);
  const ProgramResult created = run({{"VEXTREL_HTML", "TODAY.HTM"}});
  umask(mask);
  ASSERT_EQ(created.exitStatus, 0) << created.output;
  EXPECT_EQ(modeOf(board_.file("TODAY.HTM")), 0644u);
  EXPECT_EQ(modeOf(board_.file("TODAY.BBS")), 0600u);

  ASSERT_EQ(chmod(board_.file("TODAY.HTM").c_str(), 0640), 0);
  ASSERT_EQ(
      rename(board_.file("TODAY.HTM").c_str(), board_.file("PAGE.HTM").c_str()),
      0);
  ASSERT_EQ(symlink("PAGE.HTM", board_.file("LINK.HTM").c_str()), 0);
  const ProgramResult renewed = run({{"VEXTREL_HTML", "LINK.HTM"}});
  ASSERT_EQ(renewed.exitStatus, 0) << renewed.output;
  EXPECT_EQ(modeOf(board_.file("PAGE.HTM")), 0640u);
  EXPECT_EQ(readFile(board_.file("LINK.HTM")),
            readFile(kFixture + "TODAY.HTM"));
  struct stat link {};
  ASSERT_EQ(lstat(board_.file("LINK.HTM").c_str(), &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode));
}
#endif

}  // namespace
}  // namespace vextrel::testing
