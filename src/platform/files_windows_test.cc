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

namespace vextrel {
namespace {

using file_tests::BulletinFileTest;
using file_tests::failCall;
using file_tests::failFirstCalls;
using file_tests::readAll;
using file_tests::readAt;
using file_tests::ReadOnlyFileTest;
using file_tests::ScopedFaultHook;
using file_tests::UserFileTest;

using testing::failureOf;
using testing::fileExists;
using testing::listDirectory;
using testing::readFile;
using testing::writeFile;

// Another program's handle on `path`, opened with `sharing`, while it lives.
class OtherProgramsHandle {
 public:
  OtherProgramsHandle(const std::string& path, DWORD sharing)
      : handle_(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, sharing,
                            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                            nullptr)) {
    EXPECT_NE(handle_, INVALID_HANDLE_VALUE) << path;
  }
  ~OtherProgramsHandle() { CloseHandle(handle_); }
  OtherProgramsHandle(const OtherProgramsHandle&) = delete;
  OtherProgramsHandle& operator=(const OtherProgramsHandle&) = delete;

 private:
  HANDLE handle_;
};

void makeReadOnly(const std::string& path) {
  ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
}

DWORD attributesOf(const std::string& path) {
  return GetFileAttributesA(path.c_str());
}

TEST_F(ReadOnlyFileTest, ReadsEveryByteWithLargeAndSmallBuffers) {
  std::string bytes;
  for (int i = 0; i < 3 << 20; ++i) bytes += static_cast<char>(i * 7);
  writeFile(dir_.file("CALLERS.LOG"), bytes);
  for (const std::size_t bufferSize :
       {std::size_t{1} << 24, std::size_t{512}}) {
    ReadOnlyFile file(dir_.file("CALLERS.LOG"));
    EXPECT_EQ(file.sizeWhenOpened(), bytes.size());
    EXPECT_EQ(readAll(file, bufferSize), bytes) << bufferSize;
  }
}

TEST_F(ReadOnlyFileTest, ReadsAFileOtherProgramsHaveOpen) {
  writeFile(dir_.file("CALLERS.LOG"), "logged on\r\n");
  OtherProgramsHandle board(dir_.file("CALLERS.LOG"),
                            FILE_SHARE_READ | FILE_SHARE_WRITE);
  ReadOnlyFile file(dir_.file("CALLERS.LOG"));
  EXPECT_EQ(readAll(file, 512), "logged on\r\n");
}

TEST_F(ReadOnlyFileTest, ReportsWhyItCannotBeOpened) {
  std::filesystem::create_directories(dir_.file("VEXTRL.CFG"));
  writeFile(dir_.file("plain"), "");
  writeFile(dir_.file("HELD.LOG"), "");
  OtherProgramsHandle holder(dir_.file("HELD.LOG"), 0);
  struct Case {
    std::string path;
    std::string_view message;
  };
  const std::vector<Case> cases = {
      {dir_.file("MISSING.LOG"), msg::kFileNotFound},
      {dir_.file("NODIR/CALLERS.LOG"), msg::kPathNotFound},
      {dir_.path() + "\\PLAIN\\CALLERS.LOG", msg::kPathNotFound},
      {dir_.file("VEXTRL.CFG"), msg::kAccessError},
      {dir_.file("HELD.LOG"), msg::kPermissionDenied},
      {dir_.file("CALLERS?.LOG"), msg::kBadFileName},
      {dir_.file(std::string(300, 'L')), msg::kBadFileName},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(failureOf([&] { ReadOnlyFile file(c.path); }), c.message)
        << c.path;
  }
}

TEST_F(ReadOnlyFileTest, MapsHostFailuresOfOpenAndRead) {
  writeFile(dir_.file("CALLERS.LOG"), "data");
  struct Case {
    FileOperation operation;
    int error;
    std::string_view message;
  };
  const std::vector<Case> cases = {
      {FileOperation::kOpen, ERROR_LOCK_VIOLATION, msg::kPermissionDenied},
      {FileOperation::kOpen, ERROR_ACCESS_DENIED, msg::kAccessError},
      {FileOperation::kOpen, ERROR_TOO_MANY_OPEN_FILES, msg::kFileNotFound},
      {FileOperation::kOpen, ERROR_NOT_READY, msg::kDiskNotReady},
      {FileOperation::kRead, ERROR_CRC, msg::kDeviceIoError},
      {FileOperation::kRead, ERROR_NOT_READY, msg::kDiskNotReady},
      {FileOperation::kRead, ERROR_LOCK_VIOLATION, msg::kPermissionDenied},
  };
  for (const Case& c : cases) {
    ScopedFaultHook hook(failCall(c.operation, c.error));
    EXPECT_EQ(failureOf([&] {
                ReadOnlyFile file(dir_.file("CALLERS.LOG"));
                readAll(file, 512);
              }),
              c.message)
        << "error " << c.error;
  }
}

TEST_F(UserFileTest, CreatesAMissingFileEmptyUnderTheNameAsWritten) {
  {
    UserFile file(dir_.path() + "\\Users.Dat");
    EXPECT_EQ(file.length(), 0u);
    EXPECT_EQ(readAt(file, 0, 256), "");
  }
  EXPECT_EQ(listDirectory(dir_.path()), std::vector<std::string>{"Users.Dat"});
  EXPECT_EQ(std::filesystem::file_size(dir_.file("Users.Dat")), 0u);
}

TEST_F(UserFileTest, LeavesTheFileUnchangedWhileOtherNodesUseIt) {
  const std::string bytes = std::string(256, 'r');
  writeFile(dir_.file("USERS.DAT"), bytes);
  const auto before = std::filesystem::last_write_time(dir_.file("USERS.DAT"));
  {
    OtherProgramsHandle node(dir_.file("USERS.DAT"),
                             FILE_SHARE_READ | FILE_SHARE_WRITE);
    UserFile file(dir_.file("USERS.DAT"));
    EXPECT_EQ(readAt(file, 0, 256), bytes);
  }
  EXPECT_EQ(readFile(dir_.file("USERS.DAT")), bytes);
  EXPECT_EQ(std::filesystem::last_write_time(dir_.file("USERS.DAT")), before);
}

TEST_F(UserFileTest, ReadsAReadOnlyFile) {
  writeFile(dir_.file("USERS.DAT"), "record");
  makeReadOnly(dir_.file("USERS.DAT"));
  UserFile file(dir_.file("USERS.DAT"));
  EXPECT_EQ(readAt(file, 0, 256), "record");
}

TEST_F(UserFileTest, FallsBackToReadingOnlyWhenWritingIsRefused) {
  writeFile(dir_.file("USERS.DAT"), "record");
  for (const int refusal :
       {ERROR_ACCESS_DENIED, ERROR_DELETE_PENDING, ERROR_WRITE_PROTECT}) {
    ScopedFaultHook hook(failFirstCalls(FileOperation::kOpen, refusal, 2));
    UserFile file(dir_.file("USERS.DAT"));
    EXPECT_EQ(file.length(), 6u) << "error " << refusal;
    EXPECT_EQ(readAt(file, 0, 256), "record") << "error " << refusal;
  }
}

TEST_F(UserFileTest, CannotReadAFileOpenedForWritingOnly) {
  writeFile(dir_.file("USERS.DAT"), "record");
  ScopedFaultHook hook(
      failFirstCalls(FileOperation::kOpen, ERROR_ACCESS_DENIED, 1));
  UserFile file(dir_.file("USERS.DAT"));
  EXPECT_EQ(failureOf([&] { readAt(file, 0, 256); }), msg::kAccessError);
}

TEST_F(UserFileTest, ReportsWhyItCannotBeOpenedOrCreated) {
  writeFile(dir_.file("EXISTS.DAT"), "x");
  writeFile(dir_.file("HELD.DAT"), "x");
  OtherProgramsHandle holder(dir_.file("HELD.DAT"), 0);
  std::filesystem::create_directories(dir_.file("USERS.DAT"));
  struct Case {
    std::string name;
    FaultHook hook;
    std::string_view message;
  };
  const std::vector<Case> cases = {
      {"NODIR/USERS.DAT", nullptr, msg::kPathNotFound},
      {"USERS.DAT", nullptr, msg::kAccessError},
      {"HELD.DAT", nullptr, msg::kPermissionDenied},
      {"USERS*.DAT", nullptr, msg::kBadFileName},
      {"EXISTS.DAT", failCall(FileOperation::kOpen, ERROR_ACCESS_DENIED),
       msg::kAccessError},
      {"EXISTS.DAT", failCall(FileOperation::kOpen, ERROR_SHARING_VIOLATION),
       msg::kPermissionDenied},
      {"EXISTS.DAT", failCall(FileOperation::kOpen, ERROR_TOO_MANY_OPEN_FILES),
       msg::kAccessError},
      // The first open finds no file; the second is the creation.
      {"NEW.DAT", failCall(FileOperation::kOpen, ERROR_CANNOT_MAKE, 2),
       msg::kTooManyFiles},
      {"NEW.DAT", failCall(FileOperation::kOpen, ERROR_DISK_FULL, 2),
       msg::kTooManyFiles},
      {"NEW.DAT", failCall(FileOperation::kOpen, ERROR_ACCESS_DENIED, 2),
       msg::kAccessError},
      {"NEW.DAT", failCall(FileOperation::kOpen, ERROR_TOO_MANY_OPEN_FILES, 2),
       msg::kAccessError},
  };
  for (const Case& c : cases) {
    ScopedFaultHook hook(c.hook);
    EXPECT_EQ(failureOf([&] { UserFile file(dir_.file(c.name)); }), c.message)
        << c.name;
    EXPECT_FALSE(fileExists(dir_.file("NEW.DAT")));
  }
}

TEST_F(UserFileTest, MapsFailuresOfMeasuringAndReading) {
  writeFile(dir_.file("USERS.DAT"), std::string(256, 'r'));
  UserFile file(dir_.file("USERS.DAT"));
  ScopedFaultHook hook(failCall(FileOperation::kRead, ERROR_READ_FAULT));
  EXPECT_EQ(failureOf([&] { file.length(); }), msg::kDeviceIoError);
  EXPECT_EQ(failureOf([&] { readAt(file, 0, 256); }), msg::kDeviceIoError);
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

TEST_F(BulletinFileTest, TwoWritersAtOnceEachReplaceItWhole) {
  Renewal firstRenewal;
  BulletinFile& first = firstRenewal.begin(dir_.file("TODAY.BBS"));
  // The second finds the first's temporary held, and leaves it.
  Renewal secondRenewal;
  BulletinFile& second = secondRenewal.begin(dir_.file("TODAY.BBS"));
  write(first, "first");
  write(second, "second");
  firstRenewal.putInPlace();
  EXPECT_EQ(readFile(dir_.file("TODAY.BBS")), "first");
  secondRenewal.putInPlace();
  EXPECT_EQ(readFile(dir_.file("TODAY.BBS")), "second");
  EXPECT_EQ(names(), std::vector<std::string>{"TODAY.BBS"});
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

TEST_F(BulletinFileTest, AFailureLeavesThePreviousBulletinAsItWas) {
  const std::string previous("previous\r\n\x1a\0tail", 15);
  struct Case {
    FileOperation operation;
    int error;
    std::string_view message;
  };
  const std::vector<Case> cases = {
      {FileOperation::kOpen, ERROR_ACCESS_DENIED, msg::kAccessError},
      {FileOperation::kOpen, ERROR_SHARING_VIOLATION, msg::kPermissionDenied},
      {FileOperation::kOpen, ERROR_TOO_MANY_OPEN_FILES, msg::kTooManyFiles},
      {FileOperation::kWrite, ERROR_DISK_FULL, msg::kDiskFull},
      {FileOperation::kWrite, ERROR_HANDLE_DISK_FULL, msg::kDiskFull},
      {FileOperation::kWrite, ERROR_WRITE_PROTECT, msg::kPermissionDenied},
      {FileOperation::kWrite, ERROR_WRITE_FAULT, msg::kDeviceFault},
      {FileOperation::kWrite, ERROR_NOT_READY, msg::kDiskNotReady},
      {FileOperation::kFlush, ERROR_GEN_FAILURE, msg::kDeviceIoError},
      {FileOperation::kFlush, ERROR_DISK_FULL, msg::kDiskFull},
      {FileOperation::kRename, ERROR_NOT_SAME_DEVICE, msg::kDeviceIoError},
      {FileOperation::kRename, ERROR_ACCESS_DENIED, msg::kPermissionDenied},
      {FileOperation::kRename, ERROR_SHARING_VIOLATION, msg::kPermissionDenied},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("error " + std::to_string(c.error));
    writeFile(dir_.file("TODAY.BBS"), previous);
    ScopedFaultHook hook(failCall(c.operation, c.error));
    EXPECT_EQ(failureOf([&] {
                Renewal renewal;
                BulletinFile& file = renewal.begin(dir_.file("TODAY.BBS"));
                write(file, "replacement");
                renewal.putInPlace();
              }),
              c.message);
    EXPECT_EQ(names(), std::vector<std::string>{"TODAY.BBS"});
    EXPECT_EQ(readFile(dir_.file("TODAY.BBS")), previous);
  }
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

TEST_F(BulletinFileTest, AFailedFirstBulletinLeavesNoFile) {
  ScopedFaultHook hook(failCall(FileOperation::kWrite, ERROR_DISK_FULL));
  EXPECT_EQ(failureOf([&] {
              BulletinFile file(dir_.file("TODAY.BBS"));
              write(file, "text");
            }),
            msg::kDiskFull);
  EXPECT_EQ(names(), std::vector<std::string>{});
}

TEST_F(BulletinFileTest, ReportsWhyItCannotBeOpened) {
  std::filesystem::create_directories(dir_.file("TODAY.ANS"));
  writeFile(dir_.file("plain"), "");
  writeFile(dir_.file("READONLY.BBS"), "old");
  makeReadOnly(dir_.file("READONLY.BBS"));
  writeFile(dir_.file("SHOWN.BBS"), "old");
  // The board shows it to a caller, and lets no one delete it meanwhile.
  OtherProgramsHandle reader(dir_.file("SHOWN.BBS"),
                             FILE_SHARE_READ | FILE_SHARE_WRITE);
  struct Case {
    std::string path;
    std::string_view message;
  };
  const std::vector<Case> cases = {
      {dir_.file("TODAY.ANS"), msg::kAccessError},
      {dir_.file("READONLY.BBS"), msg::kAccessError},
      {dir_.file("SHOWN.BBS"), msg::kPermissionDenied},
      {dir_.path() + "\\NODIR\\TODAY.BBS", msg::kPathNotFound},
      {dir_.path() + "\\PLAIN\\TODAY.BBS", msg::kPathNotFound},
      {dir_.file("TO|DAY.BBS"), msg::kBadFileName},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(failureOf([&] { BulletinFile file(c.path); }), c.message)
        << c.path;
  }
  EXPECT_EQ(names(), (std::vector<std::string>{"READONLY.BBS", "SHOWN.BBS",
                                               "TODAY.ANS", "plain"}));
  SetFileAttributesA(dir_.file("READONLY.BBS").c_str(), FILE_ATTRIBUTE_NORMAL);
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
}  // namespace vextrel
