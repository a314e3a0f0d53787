// Tests of the files that only Windows has: other programs' handles and
// sharing, file attributes, and the console's stop.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/failure_messages.h"
#include "platform/fault_hook.h"
#include "platform/files.h"
#include "platform/files_test.h"
#include "platform/held_temporary_windows.h"
#include "platform/temporary_names.h"
#include "support/catch_failure.h"
#include "support/temp_dir.h"

namespace vextrel::file_tests {
namespace {

void makeReadOnly(const std::string& path) {
  ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
}

DWORD attributesOf(const std::string& path) {
  return GetFileAttributesA(path.c_str());
}

TEST_F(ReadOnlyFileTest, ReadsAFileOtherProgramsHaveOpen) {
  writeFile(dir_.file("CALLERS.LOG"), "logged on\r\n");
  OtherProgramsHandle board(dir_.file("CALLERS.LOG"),
                            FILE_SHARE_READ | FILE_SHARE_WRITE);
  ReadOnlyFile file(dir_.file("CALLERS.LOG"));
  EXPECT_EQ(readAll(file, 512), "logged on\r\n");
}

// A file that another program holds without sharing it, as each way of
// opening a file finds it.
TEST_F(ReadOnlyFileTest, AFileAnotherProgramHoldsIsPermissionDenied) {
  writeFile(dir_.file("HELD.LOG"), "");
  OtherProgramsHandle holder(dir_.file("HELD.LOG"), 0);
  EXPECT_EQ(failureOf([&] { ReadOnlyFile file(dir_.file("HELD.LOG")); }),
            msg::kPermissionDenied);
}

TEST_F(UserFileTest, AFileAnotherProgramHoldsIsPermissionDenied) {
  writeFile(dir_.file("HELD.DAT"), "x");
  OtherProgramsHandle holder(dir_.file("HELD.DAT"), 0);
  EXPECT_EQ(failureOf([&] { UserFile file(dir_.file("HELD.DAT")); }),
            msg::kPermissionDenied);
}

// A read-only bulletin, and one the board shows to a caller and lets no one
// delete meanwhile, are left as they are.
TEST_F(BulletinFileTest, AReadOnlyOrShownBulletinIsNotReplaced) {
  writeFile(dir_.file("READONLY.BBS"), "old");
  makeReadOnly(dir_.file("READONLY.BBS"));
  writeFile(dir_.file("SHOWN.BBS"), "old");
  OtherProgramsHandle reader(dir_.file("SHOWN.BBS"),
                             FILE_SHARE_READ | FILE_SHARE_WRITE);
  EXPECT_EQ(failureOf([&] { BulletinFile file(dir_.file("READONLY.BBS")); }),
            msg::kAccessError);
  EXPECT_EQ(failureOf([&] { BulletinFile file(dir_.file("SHOWN.BBS")); }),
            msg::kPermissionDenied);
  EXPECT_EQ(names(), (std::vector<std::string>{"READONLY.BBS", "SHOWN.BBS"}));
  SetFileAttributesA(dir_.file("READONLY.BBS").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(BulletinFileTest, AReplacedBulletinKeepsItsHiddenAndSystemMarks) {
  for (const DWORD marks :
       {DWORD{FILE_ATTRIBUTE_HIDDEN},
        DWORD{FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM}}) {
    writeFile(dir_.file("TODAY.BBS"), "old");
    ASSERT_TRUE(SetFileAttributesA(dir_.file("TODAY.BBS").c_str(), marks));
    {
      Renewal renewal;
      BulletinFile& file = renewal.begin(dir_.file("TODAY.BBS"));
      write(file, "new");
      renewal.putInPlace();
    }
    EXPECT_EQ(readFile(dir_.file("TODAY.BBS")), "new");
    EXPECT_EQ(attributesOf(dir_.file("TODAY.BBS")) &
                  (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
              marks);
    SetFileAttributesA(dir_.file("TODAY.BBS").c_str(), FILE_ATTRIBUTE_NORMAL);
  }
}

TEST_F(BulletinFileTest, RemovesTheTemporariesOfRunsThatDiedOnly) {
  const std::string made = temporaryNameFor("TODAY.BBS");
  const std::vector<std::string> dead = {temporaryNameFor("TODAY.BBS"),
                                         ".today.bbs" + made.substr(10)};
  std::string checkChanged = temporaryNameFor("TODAY.BBS");
  char& check = checkChanged[checkChanged.size() - 2];
  check = check == 'A' ? 'B' : 'A';
  const std::string live = temporaryNameFor("TODAY.BBS");
  const std::vector<std::string> others = {".TODAY.BBS.backup",
                                           ".TODAY.BBS.261225",
                                           checkChanged,
                                           made.substr(0, 13) + made.substr(14),
                                           temporaryNameFor("TODAY.ANS"),
                                           made.substr(1),
                                           live};
  for (const std::string& name : dead) writeFile(dir_.file(name), "dead");
  for (const std::string& name : others) writeFile(dir_.file(name), "keep");
  // Of the temporaries' form, but no run's: a directory, a read-only file
  // and a second name of another file.
  const std::string directory = temporaryNameFor("TODAY.BBS");
  const std::string readOnly = temporaryNameFor("TODAY.BBS");
  const std::string linked = temporaryNameFor("TODAY.BBS");
  std::filesystem::create_directory(dir_.file(directory));
  writeFile(dir_.file(readOnly), "keep");
  makeReadOnly(dir_.file(readOnly));
  writeFile(dir_.file("shown"), "keep");
  ASSERT_TRUE(CreateHardLinkA(dir_.file(linked).c_str(),
                              dir_.file("shown").c_str(), nullptr));
  {
    // A live run holds its temporary without delete sharing.
    OtherProgramsHandle liveRun(dir_.file(live), FILE_SHARE_READ);
    Renewal renewal;
    renewal.begin(dir_.file("TODAY.BBS"));
    renewal.putInPlace();
  }
  std::vector<std::string> expected = others;
  expected.insert(expected.end(),
                  {"TODAY.BBS", directory, readOnly, linked, "shown"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names(), expected);
  SetFileAttributesA(dir_.file(readOnly).c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Windows reports no error of its own on closing a file; one reported all
// the same comes after the bulletin is in place with its bytes on disk, and
// leaves it there without ending the run.
TEST_F(BulletinFileTest, AFailedCloseLeavesTheNewBulletinInPlace) {
  writeFile(dir_.file("TODAY.BBS"), "old");
  ScopedFaultHook hook(failCall(FileOperation::kClose, ERROR_GEN_FAILURE));
  EXPECT_EQ(failureOf([&] {
              Renewal renewal;
              BulletinFile& file = renewal.begin(dir_.file("TODAY.BBS"));
              write(file, "new");
              renewal.putInPlace();
            }),
            "");
  EXPECT_EQ(names(), std::vector<std::string>{"TODAY.BBS"});
  EXPECT_EQ(readFile(dir_.file("TODAY.BBS")), "new");
}

// A stop (Ctrl-C, the console closed) while a bulletin is written, in a
// process of its own, which the stop ends. The directory is handed to it in
// the environment, as the death test runs this test again from its start.
TEST_F(BulletinFileTest, AStopRemovesTheTemporaryAndKeepsThePrevious) {
  constexpr char kShared[] = "VEXTREL_STOP_TEST_DIRECTORY";
  const char* inherited = std::getenv(kShared);
  const std::string directory = inherited ? inherited : dir_.path();
  if (!inherited) _putenv_s(kShared, directory.c_str());
  const std::string target = directory + "\\TODAY.BBS";
  writeFile(target, "old");
  EXPECT_EXIT(
      {
        BulletinFile file(target);
        const std::string half(200000, 'h');
        file.writeAll(half.data(), half.size());
        removeHeldTemporaryOnStop();
        ExitProcess(3);
      },
      ::testing::ExitedWithCode(3), "");
  _putenv_s(kShared, "");
  EXPECT_EQ(listDirectory(directory), std::vector<std::string>{"TODAY.BBS"});
  EXPECT_EQ(readFile(target), "old");
}

}  // namespace
}  // namespace vextrel::file_tests
