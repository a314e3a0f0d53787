// Tests of the files that hold on every host alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/files_test.h"
#include "support/temp_dir.h"

namespace vextrel::file_tests {
namespace {

using testing::listDirectory;
using testing::readFile;
using testing::writeFile;

TEST_F(ReadOnlyFileTest, FindsTheFileRegardlessOfCase) {
  std::filesystem::create_directories(dir_.file("Bbs/Logs"));
  writeFile(dir_.file("Bbs/Logs/callers.log"), "logged on\r\n");
  // The path mixes the host's own form with backslashes and upper case, so the lookup has to split
  // at both separators and match BBS, LOGS and CALLERS.LOG against Bbs, Logs and callers.log.
  ReadOnlyFile file(dir_.path() + "\\BBS\\LOGS\\CALLERS.LOG");
  EXPECT_EQ(readAll(file, 512), "logged on\r\n");
}

TEST_F(UserFileTest, UsesAnExistingFileFoundRegardlessOfCase) {
  writeFile(dir_.file("users.dat"), std::string(300, 'u'));
  {
    UserFile file(dir_.file("USERS.DAT"));
    EXPECT_EQ(file.length(), 300u);
  }
  // A missing user file is created empty, so a lookup that minded case would leave a second name,
  // USERS.DAT, in this list.
  EXPECT_EQ(listDirectory(dir_.path()), std::vector<std::string>{"users.dat"});
}

TEST_F(UserFileTest, ReadsRecordsByOffsetAndStopsAtTheEnd) {
  const std::string bytes = std::string(256, 'a') + std::string(44, 'b');
  writeFile(dir_.file("USERS.DAT"), bytes);
  UserFile file(dir_.file("USERS.DAT"));
  EXPECT_EQ(readAt(file, 0, 256), std::string(256, 'a'));
  // The file has 300 bytes, so the record at 256 comes back short with 300 - 256 = 44 bytes; the
  // one at 512 starts past the end and gives none, without a failure.
  EXPECT_EQ(readAt(file, 256, 256), std::string(44, 'b'));
  EXPECT_EQ(readAt(file, 512, 256), "");
}

TEST_F(UserFileTest, OpensAFileAnotherProgramCreatedMeanwhile) {
  const std::string path = dir_.file("USERS.DAT");
  // The second open is the creation; just before it, the file appears.
  ScopedFaultHook hook(
      [=, calls = 0](FileOperation operation, std::string_view) mutable {
        // The count goes up for opens alone, and the lambda is mutable so that it lasts from one
        // call to the next.
        if (operation == FileOperation::kOpen && ++calls == 2) {
          writeFile(path, "theirs");
        }
        return 0;
      });
  UserFile file(path);
  EXPECT_EQ(readAt(file, 0, 256), "theirs");
}

TEST_F(BulletinFileTest, CreatesAMissingBulletinUnderTheNameAsWritten) {
  {
    Renewal renewal;
    BulletinFile& file = renewal.begin(dir_.path() + "\\Today.BBS");
    write(file, "line 1\r\n");
    write(file, std::string(100000, 'x'));
    renewal.putInPlace();
  }
  EXPECT_EQ(names(), std::vector<std::string>{"Today.BBS"});
  EXPECT_EQ(readFile(dir_.file("Today.BBS")),
            "line 1\r\n" + std::string(100000, 'x'));
}

TEST_F(BulletinFileTest, ReplacesTheWholeBulletinUnderItsOwnName) {
  writeFile(dir_.file("today.bbs"), std::string(5000, 'o'));
  {
    Renewal renewal;
    BulletinFile& file = renewal.begin(dir_.file("TODAY.BBS"));
    write(file, "new");
    // The old 5000 bytes are still there after the write, which shows that the new text goes to
    // another file until putInPlace().
    EXPECT_EQ(readFile(dir_.file("today.bbs")), std::string(5000, 'o'));
    renewal.putInPlace();
  }
  EXPECT_EQ(names(), std::vector<std::string>{"today.bbs"});
  EXPECT_EQ(readFile(dir_.file("today.bbs")), "new");
}

TEST_F(BulletinFileTest, LeavesThePreviousBulletinWhenNotCommitted) {
  writeFile(dir_.file("TODAY.BBS"), "old");
  {
    // Begun without a Renewal, this file has nothing to put it in place, so its destructor at the
    // closing brace discards what was written.
    BulletinFile file(dir_.file("TODAY.BBS"));
    write(file, "half of a new one");
  }
  EXPECT_EQ(names(), std::vector<std::string>{"TODAY.BBS"});
  EXPECT_EQ(readFile(dir_.file("TODAY.BBS")), "old");
}

}  // namespace
}  // namespace vextrel::file_tests
