/*
 * Runs resolveDosPath against real files and directories in a temporary directory and compares the
 * host path it returns, or the message of its failure, with the expected one. Two scoped helpers
 * change the environment and the current directory, which the whole process shares, and put them
 * back when they go out of scope. Tests that use them must therefore not run at the same time in
 * one process.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/failure_messages.h"
#include "platform/dos_path.h"
#include "support/catch_failure.h"
#include "support/temp_dir.h"

namespace vextrel {
namespace {

using testing::failureOf;
using testing::TempDir;
using testing::writeFile;

// Sets an environment variable for one test and puts back what was there.
class ScopedVariable {
 public:
  ScopedVariable(std::string name, const std::string& value)
      : name_(std::move(name)) {
    // The old value is copied before setenv, which may make the pointer from getenv invalid.
    if (const char* old = std::getenv(name_.c_str())) old_ = old;
    setenv(name_.c_str(), value.c_str(), 1);
  }
  ~ScopedVariable() {
    if (old_) {
      setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// Makes `directory` the current directory for one test.
class ScopedCurrentDirectory {
 public:
  explicit ScopedCurrentDirectory(const std::string& directory)
      : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(directory);
  }
  ~ScopedCurrentDirectory() { std::filesystem::current_path(old_); }

 private:
  std::filesystem::path old_;
};

class ResolveDosPathTest : public ::testing::Test {
 protected:
  void makeDirectory(const std::string& relative) {
    std::filesystem::create_directories(dir_.file(relative));
  }
  void makeFile(const std::string& relative) {
    writeFile(dir_.file(relative), "x");
  }

  TempDir dir_;
};

TEST_F(ResolveDosPathTest, BackslashesSeparateDirectories) {
  makeDirectory("BBS/LOGS");
  makeFile("BBS/LOGS/CALLERS.LOG");
  EXPECT_EQ(resolveDosPath(dir_.path() + "\\BBS\\LOGS\\CALLERS.LOG"),
            dir_.file("BBS/LOGS/CALLERS.LOG"));
}

TEST_F(ResolveDosPathTest, FindsExistingComponentsRegardlessOfCase) {
  makeDirectory("Bbs/logS");
  makeFile("Bbs/logS/callers.log");
  EXPECT_EQ(resolveDosPath(dir_.path() + "\\BBS\\LOGS\\CALLERS.LOG"),
            dir_.file("Bbs/logS/callers.log"));
  EXPECT_EQ(resolveDosPath(dir_.path() + "/bbs/Logs/Callers.Log"),
            dir_.file("Bbs/logS/callers.log"));
}

TEST_F(ResolveDosPathTest, PrefersTheExactNameThenTheFirstInByteOrder) {
  makeFile("name.txt");
  makeFile("Name.txt");
  makeFile("nAME.txt");
  EXPECT_EQ(resolveDosPath(dir_.file("name.txt")), dir_.file("name.txt"));
  EXPECT_EQ(resolveDosPath(dir_.file("nAME.txt")), dir_.file("nAME.txt"));
  // No entry is spelled NAME.TXT, so all three match without case; 'N' (0x4E) sorts before 'n'
  // (0x6E), and Name.txt wins whatever order readdir gives.
  EXPECT_EQ(resolveDosPath(dir_.file("NAME.TXT")), dir_.file("Name.txt"));
}

TEST_F(ResolveDosPathTest, KeepsAMissingLastComponentAsWritten) {
  makeDirectory("out");
  EXPECT_EQ(resolveDosPath(dir_.path() + "\\OUT\\Today.Bbs"),
            dir_.file("out/Today.Bbs"));
}

TEST_F(ResolveDosPathTest, ResolvesRelativePathsInTheCurrentDirectory) {
  makeFile("vextrl.cfg");
  makeDirectory("Data");
  // As a local it goes before the fixture's dir_, so the process has left the directory by the
  // time the TempDir is destroyed.
  ScopedCurrentDirectory inside(dir_.path());
  EXPECT_EQ(resolveDosPath("VEXTRL.CFG"), "vextrl.cfg");
  EXPECT_EQ(resolveDosPath("DATA\\USERS.DAT"), "Data/USERS.DAT");
  // The dot names are copied without a lookup and never folded away, so the result keeps
  // `./Data/..`.
  EXPECT_EQ(resolveDosPath(".\\data\\..\\VEXTRL.CFG"), "./Data/../vextrl.cfg");
}

TEST_F(ResolveDosPathTest, ReportsBadDirectories) {
  makeFile("plain");
  makeDirectory("bbs");
  struct Case {
    std::string path;
    std::string_view message;
  };
  // The first two fail at a missing directory; PLAIN matches the file plain, which is no
  // directory. The 300-letter component gets the bad-name message although it stands where a
  // directory should, and the empty path is refused before the disk is consulted.
  const std::vector<Case> cases = {
      {dir_.path() + "\\MISSING\\CALLERS.LOG", msg::kPathNotFound},
      {dir_.path() + "/bbs/missing/deeper/USERS.DAT", msg::kPathNotFound},
      {dir_.path() + "\\PLAIN\\USERS.DAT", msg::kPathNotFound},
      {dir_.path() + "\\" + std::string(300, 'D') + "\\USERS.DAT",
       msg::kBadFileName},
      {"", msg::kBadFileName},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(failureOf([&] { resolveDosPath(c.path); }), c.message) << c.path;
  }
}

TEST_F(ResolveDosPathTest, RejectsInvalidNamesInHostPathsToo) {
  // The '+' path names a file that exists, which shows that the name check comes before the
  // lookup.
  makeFile("a+b");
  for (const char forbidden : std::string("*?\"+,:;<=>[]|\x01\x1f")) {
    const std::string path = dir_.path() + "/a" + forbidden + "b";
    EXPECT_EQ(failureOf([&] { resolveDosPath(path); }), msg::kBadFileName)
        << path;
  }
}

TEST_F(ResolveDosPathTest, MapsDriveLettersThroughTheEnvironment) {
  makeDirectory("bbs/logs");
  makeFile("bbs/logs/callers.log");
  makeFile("users.dat");
  ScopedVariable drive("VEXTREL_DRIVE_C", dir_.path());
  // The drive's directory, a slash and the rest give a double slash here; the empty component
  // between them is skipped, so none reaches the result.
  EXPECT_EQ(resolveDosPath("C:\\BBS\\LOGS\\CALLERS.LOG"),
            dir_.file("bbs/logs/callers.log"));
  EXPECT_EQ(resolveDosPath("c:\\bbs\\X"), dir_.file("bbs/X"));
  // The current directory of a mapped drive is the mapped directory.
  EXPECT_EQ(resolveDosPath("C:USERS.DAT"), dir_.file("users.dat"));
  EXPECT_EQ(resolveDosPath("C:BBS\\LOGS"), dir_.file("bbs/logs"));
}

TEST_F(ResolveDosPathTest, AcceptsAMappedDirectoryWithATrailingSlash) {
  makeFile("users.dat");
  ScopedVariable drive("VEXTREL_DRIVE_D", dir_.path() + "/");
  EXPECT_EQ(resolveDosPath("D:\\USERS.DAT"), dir_.file("users.dat"));
}

TEST_F(ResolveDosPathTest, ReportsAnUnmappedDriveByTheFormOfThePath) {
  unsetenv("VEXTREL_DRIVE_Q");
  struct Case {
    std::string path;
    std::string_view message;
  };
  // A separator straight after the colon means a path from the root, and so path not found; a bare
  // `Q:` has nothing there and counts as the other form.
  const std::vector<Case> cases = {
      {"Q:NAME", msg::kDeviceUnavailable}, {"q:NAME", msg::kDeviceUnavailable},
      {"Q:", msg::kDeviceUnavailable},     {"Q:\\NAME", msg::kPathNotFound},
      {"Q:/NAME", msg::kPathNotFound},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(failureOf([&] { resolveDosPath(c.path); }), c.message) << c.path;
  }
}

TEST_F(ResolveDosPathTest, ReportsAMappedDriveWhoseDirectoryIsMissing) {
  ScopedVariable drive("VEXTREL_DRIVE_E", dir_.file("gone"));
  // The drive is mapped, so the failure comes from the walk: gone is not the last component and
  // matches no entry.
  EXPECT_EQ(failureOf([] { resolveDosPath("E:\\BBS\\USERS.DAT"); }),
            msg::kPathNotFound);
}

}  // namespace
}  // namespace vextrel
