/*
 * Runs resolveDosPath against the real Windows host: paths that come back unchanged, code page 437
 * bytes that become UTF-8, and refusals, told apart by the message failureOf returns. The results
 * depend on the machine's drives. Paths on C: pass only where that drive exists, and the tests of
 * a missing drive take their letter from missingDrive and stop when it finds none.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "base/failure_messages.h"
#include "platform/dos_path.h"
#include "support/catch_failure.h"

namespace vextrel {
namespace {

using testing::failureOf;

// A drive letter that names no drive on this machine.
char missingDrive() {
  const DWORD drives = GetLogicalDrives();
  // Bit 0 of the mask is A:, so Q: is bit 'Q' - 'A' = 16, and a clear bit is a letter without a
  // drive.
  for (char letter = 'Q'; letter <= 'Y'; ++letter) {
    if ((drives & (1u << (letter - 'A'))) == 0) return letter;
  }
  return '\0';
}

TEST(ResolveDosPathTest, KeepsThePathAsWindowsTakesIt) {
  // The last path has a name of 255 units, the longest that passes; RejectsInvalidNames tries 256.
  for (const std::string& path : std::vector<std::string>{
           "C:\\BBS\\CALLERS.LOG", "C:CALLERS.LOG", "c:\\bbs\\users.dat",
           "\\BBS\\TODAY.BBS", "..\\LOGS\\CALLERS.LOG", "TODAY.BBS",
           "C:/BBS/TODAY.BBS", "C:\\" + std::string(255, 'N')}) {
    EXPECT_EQ(resolveDosPath(path), path);
  }
}

TEST(ResolveDosPathTest, TakesTheBytesAsCodePage437) {
  // u with diaeresis, a box rule and the Greek beta of the PC's set.
  EXPECT_EQ(resolveDosPath("C:\\\x81"
                           "BER\\\xC4\xE1.LOG"),
            "C:\\\xC3\xBC"
            "BER\\\xE2\x94\x80\xC3\x9F.LOG");
}

TEST(ResolveDosPathTest, RejectsInvalidNames) {
  std::vector<std::string> paths = {"", "C:\\BBS:LOG", "BBS\\A:B", "1:\\BBS"};
  for (const char c : std::string_view("*?\"+,:;<=>[]|")) {
    paths.push_back(std::string("C:\\BBS\\TO") + c + "DAY");
  }
  // Longer than any name a Windows file system takes.
  paths.push_back("C:\\BBS\\" + std::string(256, 'N') + "\\TODAY.BBS");
  for (const char c : {'\x01', '\x09', '\x1F'}) {
    paths.push_back(std::string("TODAY") + c + ".BBS");
  }
  for (const std::string& path : paths) {
    EXPECT_EQ(failureOf([&] { resolveDosPath(path); }), msg::kBadFileName)
        << path;
  }
}

TEST(ResolveDosPathTest, ReportsAMissingDriveByTheFormOfThePath) {
  const char drive = missingDrive();
  ASSERT_NE(drive, '\0') << "every drive letter from Q: to Y: is taken";
  const std::string letter(1, drive);
  // The character after the colon decides: without a separator there the device is unavailable,
  // with either slash the path is not found.
  EXPECT_EQ(failureOf([&] { resolveDosPath(letter + ":CALLERS.LOG"); }),
            msg::kDeviceUnavailable);
  EXPECT_EQ(failureOf([&] { resolveDosPath(letter + ":\\BBS\\USERS.DAT"); }),
            msg::kPathNotFound);
  EXPECT_EQ(failureOf([&] { resolveDosPath(letter + ":/BBS/USERS.DAT"); }),
            msg::kPathNotFound);
}

TEST(ResolveDosPathTest, HasNoDriveMap) {
  const char drive = missingDrive();
  ASSERT_NE(drive, '\0') << "every drive letter from Q: to Y: is taken";
  const std::string variable = std::string("VEXTREL_DRIVE_") + drive;
  // The C runtime keeps its own copy of the environment, which this call does not update, so the
  // variable is set in both.
  ASSERT_TRUE(SetEnvironmentVariableA(variable.c_str(), "C:\\"));
  _putenv_s(variable.c_str(), "C:\\");
  EXPECT_EQ(failureOf([&] {
              resolveDosPath(std::string(1, drive) + ":\\USERS.DAT");
            }),
            msg::kPathNotFound);
  SetEnvironmentVariableA(variable.c_str(), nullptr);
  _putenv_s(variable.c_str(), "");
}

}  // namespace
}  // namespace vextrel
