/*
 * Checks the Windows splitting and joining of paths against tables of literal strings; no file
 * needs to exist.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/host_path.h"

namespace vextrel {
namespace {

TEST(HostPathWindowsTest, TakesPathsApartAtEitherSlashAndAfterADrive) {
  struct Case {
    const char* path;
    const char* directory;
    const char* name;
  };
  // "C:\TODAY.BBS" lies in the drive's root and "C:TODAY.BBS" in its current directory, so their
  // directories must stay distinct.
  const Case cases[] = {
      {"C:\\BBS\\TODAY.BBS", "C:\\BBS", "TODAY.BBS"},
      {"C:/BBS/TODAY.BBS", "C:/BBS", "TODAY.BBS"},
      {"C:\\TODAY.BBS", "C:\\", "TODAY.BBS"},
      {"C:TODAY.BBS", "C:", "TODAY.BBS"},
      {"\\TODAY.BBS", "\\", "TODAY.BBS"},
      {"BBS\\TODAY.BBS", "BBS", "TODAY.BBS"},
      {"TODAY.BBS", ".", "TODAY.BBS"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(directoryOf(c.path), c.directory) << c.path;
    EXPECT_EQ(nameOf(c.path), c.name) << c.path;
  }
}

TEST(HostPathWindowsTest, JoinsANameToItsDirectory) {
  struct Case {
    const char* directory;
    const char* name;
    const char* joined;
  };
  // After "C:" a separator would turn the drive's current directory into its root. A name with a
  // drive or a leading slash replaces the directory whole, drive included.
  const Case cases[] = {
      {"C:\\BBS", "TODAY.BBS", "C:\\BBS\\TODAY.BBS"},
      {"C:\\", "TODAY.BBS", "C:\\TODAY.BBS"},
      {"C:", "TODAY.BBS", "C:TODAY.BBS"},
      {"C:\\BBS", "D:\\TODAY.BBS", "D:\\TODAY.BBS"},
      {"C:\\BBS", "\\TODAY.BBS", "\\TODAY.BBS"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(joinedPath(c.directory, c.name), c.joined) << c.name;
  }
}

}  // namespace
}  // namespace vextrel
