#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/failure_messages.h"
#include "platform/fault_hook.h"
#include "platform/files_test.h"
#include "platform/temporary_files_posix.h"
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

// A hook that interrupts the first call of every operation.
FaultHook interruptEachOperationOnce() {
  auto interrupted = std::make_shared<std::set<FileOperation>>();
  return [=](FileOperation operation, std::string_view) {
    return interrupted->insert(operation).second ? EINTR : 0;
  };
}

std::string errorName(int error) { return strerrorname_np(error); }

TEST_F(ReadOnlyFileTest, ReadsEveryByteWithLargeAndSmallBuffers) {
  std::string bytes;
  for (int i = 0; i < 3 << 20; ++i) bytes += static_cast<char>(i * 7);
  writeFile(dir_.file("CALLERS.LOG"), bytes);
  for (const std::size_t bufferSize :
       {std::size_t{1} << 24, std::size_t{512}}) {
    ReadOnlyFile file(dir_.file("CALLERS.LOG"));
    EXPECT_EQ(readAll(file, bufferSize), bytes) << bufferSize;
  }
}

TEST_F(ReadOnlyFileTest, ReportsWhyItCannotBeOpened) {
  std::filesystem::create_directories(dir_.file("VEXTRL.CFG"));
  writeFile(dir_.file("plain"), "");
  struct Case {
    std::string path;
    std::string_view message;
  };
  const std::vector<Case> cases = {
      {dir_.file("MISSING.LOG"), msg::kFileNotFound},
      {dir_.file("NODIR/CALLERS.LOG"), msg::kPathNotFound},
      {dir_.path() + "\\PLAIN\\CALLERS.LOG", msg::kPathNotFound},
      {dir_.file("VEXTRL.CFG"), msg::kAccessError},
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
      {FileOperation::kOpen, EBUSY, msg::kPermissionDenied},
      {FileOperation::kOpen, EACCES, msg::kAccessError},
      {FileOperation::kOpen, EMFILE, msg::kFileNotFound},
      {FileOperation::kRead, EIO, msg::kDeviceIoError},
      {FileOperation::kRead, ENOMEDIUM, msg::kDiskNotReady},
  };
  for (const Case& c : cases) {
    ScopedFaultHook hook(failCall(c.operation, c.error));
    EXPECT_EQ(failureOf([&] {
                ReadOnlyFile file(dir_.file("CALLERS.LOG"));
                readAll(file, 512);
              }),
              c.message)
        << errorName(c.error);
  }
}

TEST_F(ReadOnlyFileTest, RetriesInterruptedCalls) {
  writeFile(dir_.file("CALLERS.LOG"), "data");
  ScopedFaultHook hook(interruptEachOperationOnce());
  ReadOnlyFile file(dir_.file("CALLERS.LOG"));
  EXPECT_EQ(readAll(file, 512), "data");
}

TEST_F(UserFileTest, CreatesAMissingFileEmptyUnderTheNameAsWritten) {
  {
    UserFile file(dir_.path() + "\\USERS.DAT");
    EXPECT_EQ(file.length(), 0u);
    EXPECT_EQ(readAt(file, 0, 256), "");
  }
  EXPECT_EQ(listDirectory(dir_.path()), std::vector<std::string>{"USERS.DAT"});
  EXPECT_EQ(std::filesystem::file_size(dir_.file("USERS.DAT")), 0u);
}

TEST_F(UserFileTest, LeavesTheFileUnchanged) {
  const std::string bytes = std::string(256, 'r');
  writeFile(dir_.file("USERS.DAT"), bytes);
  const auto before = std::filesystem::last_write_time(dir_.file("USERS.DAT"));
  {
    UserFile file(dir_.file("USERS.DAT"));
    readAt(file, 0, 256);
  }
  EXPECT_EQ(readFile(dir_.file("USERS.DAT")), bytes);
  EXPECT_EQ(std::filesystem::last_write_time(dir_.file("USERS.DAT")), before);
}

TEST_F(UserFileTest, ReadsAReadOnlyFile) {
  writeFile(dir_.file("USERS.DAT"), "record");
  chmod(dir_.file("USERS.DAT").c_str(), 0444);
  UserFile file(dir_.file("USERS.DAT"));
  EXPECT_EQ(readAt(file, 0, 256), "record");
}

TEST_F(UserFileTest, FallsBackToReadingOnlyWhenWritingIsRefused) {
  // Run as root, the host never refuses, so the refusals are injected.
  writeFile(dir_.file("USERS.DAT"), "record");
  for (const int refusal : {EACCES, EPERM, EISDIR, EROFS}) {
    ScopedFaultHook hook(failFirstCalls(FileOperation::kOpen, refusal, 2));
    UserFile file(dir_.file("USERS.DAT"));
    EXPECT_EQ(file.length(), 6u) << errorName(refusal);
    EXPECT_EQ(readAt(file, 0, 256), "record") << errorName(refusal);
  }
}

TEST_F(UserFileTest, CannotReadAFileOpenedForWritingOnly) {
  writeFile(dir_.file("USERS.DAT"), "record");
  ScopedFaultHook hook(failFirstCalls(FileOperation::kOpen, EACCES, 1));
  UserFile file(dir_.file("USERS.DAT"));
  EXPECT_EQ(failureOf([&] { readAt(file, 0, 256); }), msg::kAccessError);
}

TEST_F(UserFileTest, ReportsWhyItCannotBeOpenedOrCreated) {
  writeFile(dir_.file("EXISTS.DAT"), "x");
  std::filesystem::create_directories(dir_.file("USERS.DAT"));
  struct Case {
    std::string name;
    FaultHook hook;
    std::string_view message;
  };
  const std::vector<Case> cases = {
      {"NODIR/USERS.DAT", nullptr, msg::kPathNotFound},
      {"USERS.DAT", nullptr, msg::kAccessError},
      {"USERS*.DAT", nullptr, msg::kBadFileName},
      {"EXISTS.DAT", failCall(FileOperation::kOpen, EACCES), msg::kAccessError},
      {"EXISTS.DAT", failCall(FileOperation::kOpen, EBUSY),
       msg::kPermissionDenied},
      {"EXISTS.DAT", failCall(FileOperation::kOpen, EMFILE), msg::kAccessError},
      {"NEW.DAT", failCall(FileOperation::kOpen, ENOSPC, 2),
       msg::kTooManyFiles},
      {"NEW.DAT", failCall(FileOperation::kOpen, EACCES, 2), msg::kAccessError},
      {"NEW.DAT", failCall(FileOperation::kOpen, ENFILE, 2), msg::kAccessError},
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
  ScopedFaultHook hook(failCall(FileOperation::kRead, EIO));
  EXPECT_EQ(failureOf([&] { file.length(); }), msg::kDeviceIoError);
  EXPECT_EQ(failureOf([&] { readAt(file, 0, 256); }), msg::kDeviceIoError);
}

TEST_F(BulletinFileTest, GivesTheBoardReadAccessToANewBulletin) {
  const mode_t oldMask = umask(022);
  {
    Renewal renewal;
    renewal.begin(dir_.file("TODAY.BBS"));
    renewal.putInPlace();
  }
  umask(oldMask);
  struct stat status;
  ASSERT_EQ(stat(dir_.file("TODAY.BBS").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0644u);
}

// Nodes running as other users must still be able to write it after a run.
TEST_F(BulletinFileTest, AReplacedBulletinKeepsThePermissionsItHad) {
  for (const mode_t previous : {0666, 0664, 0600}) {
    writeFile(dir_.file("TODAY.BBS"), "old");
    chmod(dir_.file("TODAY.BBS").c_str(), previous);
    const mode_t oldMask = umask(022);
    {
      Renewal renewal;
      renewal.begin(dir_.file("TODAY.BBS"));
      renewal.putInPlace();
    }
    umask(oldMask);
    struct stat status;
    ASSERT_EQ(stat(dir_.file("TODAY.BBS").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, previous);
  }
}

TEST_F(BulletinFileTest, TwoWritersAtOnceEachReplaceItWhole) {
  Renewal firstRenewal;
  BulletinFile& first = firstRenewal.begin(dir_.file("TODAY.BBS"));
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

TEST_F(BulletinFileTest, RetriesInterruptedCalls) {
  ScopedFaultHook hook(interruptEachOperationOnce());
  {
    Renewal renewal;
    BulletinFile& file = renewal.begin(dir_.file("TODAY.BBS"));
    write(file, "complete");
    renewal.putInPlace();
  }
  EXPECT_EQ(readFile(dir_.file("TODAY.BBS")), "complete");
}

TEST_F(BulletinFileTest, AFailureLeavesThePreviousBulletinAsItWas) {
  const std::string previous("previous\r\n\x1a\0tail", 15);
  struct Case {
    FileOperation operation;
    int error;
    std::string_view message;
  };
  const std::vector<Case> cases = {
      {FileOperation::kOpen, EACCES, msg::kAccessError},
      {FileOperation::kOpen, EBUSY, msg::kPermissionDenied},
      {FileOperation::kOpen, EMFILE, msg::kTooManyFiles},
      {FileOperation::kWrite, ENOSPC, msg::kDiskFull},
      {FileOperation::kWrite, EDQUOT, msg::kDiskFull},
      {FileOperation::kWrite, EROFS, msg::kPermissionDenied},
      {FileOperation::kWrite, EIO, msg::kDeviceIoError},
      {FileOperation::kFlush, EIO, msg::kDeviceIoError},
      {FileOperation::kFlush, ENOSPC, msg::kDiskFull},
      {FileOperation::kClose, EIO, msg::kDeviceIoError},
      {FileOperation::kRename, EXDEV, msg::kDeviceIoError},
      {FileOperation::kRename, EACCES, msg::kAccessError},
      {FileOperation::kRename, EPERM, msg::kAccessError},
      {FileOperation::kRename, EROFS, msg::kPermissionDenied},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(errorName(c.error));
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

// Files renewed together: a file that cannot be put in place puts back
// those renewed before it, whether they replaced a file or made a new one.
TEST_F(BulletinFileTest, AFileNotPutInPlacePutsBackThoseBeforeIt) {
  const std::vector<std::string> files = {"TODAY.BBS", "TODAY.ANS",
                                          "TODAY.HTM"};
  for (std::size_t failing = 0; failing < files.size(); ++failing) {
    for (const bool previousExist : {true, false}) {
      SCOPED_TRACE(files[failing] + (previousExist ? " over old" : " new"));
      for (const std::string& name : files) {
        std::filesystem::remove(dir_.file(name));
        if (previousExist) writeFile(dir_.file(name), "old " + name);
      }
      ScopedFaultHook hook(
          failCall(FileOperation::kRename, EIO, static_cast<int>(failing) + 1));
      EXPECT_EQ(failureOf([&] {
                  Renewal renewal;
                  for (const std::string& name : files) {
                    write(renewal.begin(dir_.file(name)), "new " + name);
                  }
                  renewal.putInPlace();
                }),
                msg::kDeviceIoError);
      std::vector<std::string> expected;
      for (const std::string& name : files) {
        if (!previousExist) continue;
        expected.push_back(name);
        EXPECT_EQ(readFile(dir_.file(name)), "old " + name);
      }
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(names(), expected);
    }
  }
}

TEST_F(BulletinFileTest, AFailedFirstBulletinLeavesNoFile) {
  ScopedFaultHook hook(failCall(FileOperation::kWrite, ENOSPC));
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
  struct Case {
    std::string path;
    std::string_view message;
  };
  const std::vector<Case> cases = {
      {dir_.file("TODAY.ANS"), msg::kAccessError},
      {dir_.path() + "\\NODIR\\TODAY.BBS", msg::kPathNotFound},
      {dir_.path() + "\\PLAIN\\TODAY.BBS", msg::kPathNotFound},
      {dir_.file("TO|DAY.BBS"), msg::kBadFileName},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(failureOf([&] { BulletinFile file(c.path); }), c.message)
        << c.path;
  }
  EXPECT_EQ(names(), (std::vector<std::string>{"TODAY.ANS", "plain"}));
}

// --- Temporaries of runs that are gone --------------------------------------

// A temporary file as another run leaves it: held while `locked`, as a live
// run holds it, or not, as after the run was killed; with mode `mode`.
class OtherRunsTemporary {
 public:
  OtherRunsTemporary(const std::string& path, bool locked, mode_t mode = 0644) {
    writeFile(path, "part of a bulletin");
    fd_ = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (locked) {
      EXPECT_EQ(lockAsInUse(fd_), 0);
    }
    chmod(path.c_str(), mode);
  }
  ~OtherRunsTemporary() { close(fd_); }
  OtherRunsTemporary(const OtherRunsTemporary&) = delete;
  OtherRunsTemporary& operator=(const OtherRunsTemporary&) = delete;

 private:
  int fd_ = -1;
};

// The name of a temporary of TODAY.BBS in `directory`, as a run makes it.
std::string temporaryName() { return temporaryNameFor("TODAY.BBS"); }

TEST_F(BulletinFileTest, RemovesTheTemporariesOfRunsThatAreGoneOnly) {
  writeFile(dir_.file("TODAY.BBS"), "old");
  const std::string live = temporaryName();
  const OtherRunsTemporary liveRun(dir_.file(live), true);
  // Killed runs, whatever the mode they gave their temporary.
  std::vector<std::unique_ptr<OtherRunsTemporary>> killed;
  for (const mode_t mode : {0644, 0222, 0}) {
    killed.push_back(std::make_unique<OtherRunsTemporary>(
        dir_.file(temporaryName()), false, mode));
  }
  std::vector<std::string> kept = {live, "TODAY.BBS"};
  const auto keep = [&](const std::string& name) {
    kept.push_back(name);
    return dir_.file(name);
  };
  // The operator's own files, and others of the form a run gives.
  writeFile(keep(".TODAY.BBS.backup"), "a copy");
  writeFile(keep(".TODAY.BBS.261225"), "a copy");
  writeFile(keep(".TODAY.BBS.x7Kq2Z"), "a copy");
  std::string checkChanged = temporaryName();
  char& check = checkChanged[checkChanged.size() - 2];
  check = check == 'A' ? 'B' : 'A';
  writeFile(keep(checkChanged), "a look-alike");
  const std::string made = temporaryName();
  writeFile(keep(made.substr(0, 13) + made.substr(14)), "one shorter");
  writeFile(keep(made.substr(0, 13) + "x" + made.substr(13)), "one longer");
  OtherRunsTemporary otherBulletins(keep(temporaryNameFor("TODAY.ANS")), false);
  std::filesystem::create_directory(keep(temporaryName()));
  writeFile(keep("shown"), "a file the board shows");
  std::filesystem::create_symlink(dir_.file("shown"), keep(temporaryName()));
  std::filesystem::create_hard_link(dir_.file("shown"), keep(temporaryName()));
  if (geteuid() == 0) {
    OtherRunsTemporary anotherUsers(keep(temporaryName()), false);
    ASSERT_EQ(chown(dir_.file(kept.back()).c_str(), 65534, 65534), 0);
  }
  {
    Renewal renewal;
    BulletinFile& file = renewal.begin(dir_.file("TODAY.BBS"));
    write(file, "new");
    renewal.putInPlace();
  }
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(names(), kept);
  EXPECT_EQ(readFile(dir_.file("TODAY.BBS")), "new");
  EXPECT_EQ(readFile(dir_.file("shown")), "a file the board shows");
}

// Another run removing temporaries may take a new one in the moment before
// its run locks it: the run then makes another.
TEST_F(BulletinFileTest, ATemporaryTakenBeforeItWasLockedIsMadeAnew) {
  writeFile(dir_.file("TODAY.BBS"), "old");
  auto locks = std::make_shared<int>(0);
  ScopedFaultHook hook([&, locks](FileOperation operation, std::string_view) {
    if (operation == FileOperation::kLock && ++*locks == 1) {
      for (const std::string& name : names()) {
        if (isTemporaryNameOf(name, "TODAY.BBS")) {
          unlink(dir_.file(name).c_str());
        }
      }
    }
    return 0;
  });
  {
    Renewal renewal;
    BulletinFile& file = renewal.begin(dir_.file("TODAY.BBS"));
    write(file, "new");
    renewal.putInPlace();
  }
  EXPECT_EQ(*locks, 2);
  EXPECT_EQ(names(), std::vector<std::string>{"TODAY.BBS"});
  EXPECT_EQ(readFile(dir_.file("TODAY.BBS")), "new");
}

TEST_F(BulletinFileTest, ATemporaryAnotherRunHoldsIsLeftAndAnotherMade) {
  writeFile(dir_.file("TODAY.BBS"), "old");
  ScopedFaultHook hook(failCall(FileOperation::kLock, EAGAIN, 1));
  {
    Renewal renewal;
    BulletinFile& file = renewal.begin(dir_.file("TODAY.BBS"));
    write(file, "new");
    renewal.putInPlace();
  }
  EXPECT_EQ(names(), std::vector<std::string>{"TODAY.BBS"});
  EXPECT_EQ(readFile(dir_.file("TODAY.BBS")), "new");
}

// --- Bulletins that are symbolic links
// ----------------------------------------

TEST_F(BulletinFileTest, RenewsTheFinalTargetOfALinkAndKeepsTheLink) {
  std::filesystem::create_directories(dir_.file("shown/deeper"));
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // link, target
    std::string target;                                      // renewed
  };
  const std::vector<Case> cases = {
      {"relative", {{"TODAY.BBS", "shown/TODAY.BBS"}}, "shown/TODAY.BBS"},
      {"absolute",
       {{"TODAY.BBS", dir_.file("shown/TODAY.BBS")}},
       "shown/TODAY.BBS"},
      {"a chain",
       {{"TODAY.BBS", "shown/step"}, {"shown/step", "deeper/TODAY.BBS"}},
       "shown/deeper/TODAY.BBS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [link, target] : c.links) {
      std::filesystem::remove(dir_.file(link));
      std::filesystem::create_symlink(target, dir_.file(link));
    }
    writeFile(dir_.file(c.target), "old");
    chmod(dir_.file(c.target).c_str(), 0640);
    {
      Renewal renewal;
      BulletinFile& file = renewal.begin(dir_.file("TODAY.BBS"));
      write(file, "new");
      renewal.putInPlace();
    }
    EXPECT_TRUE(std::filesystem::is_symlink(dir_.file("TODAY.BBS")));
    EXPECT_EQ(readFile(dir_.file(c.target)), "new");
    struct stat status;
    ASSERT_EQ(lstat(dir_.file(c.target).c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    for (const char* where : {"", "shown", "shown/deeper"}) {
      for (const std::string& name : listDirectory(dir_.file(where))) {
        EXPECT_FALSE(name.starts_with(".")) << where << "/" << name;
      }
    }
    std::filesystem::remove(dir_.file(c.target));
  }
}

TEST_F(BulletinFileTest, ADanglingLinkGetsItsTargetCreated) {
  std::filesystem::create_directory(dir_.file("shown"));
  std::filesystem::create_symlink("shown/TODAY.BBS", dir_.file("TODAY.BBS"));
  {
    Renewal renewal;
    BulletinFile& file = renewal.begin(dir_.file("TODAY.BBS"));
    write(file, "first");
    renewal.putInPlace();
  }
  EXPECT_TRUE(std::filesystem::is_symlink(dir_.file("TODAY.BBS")));
  EXPECT_EQ(readFile(dir_.file("shown/TODAY.BBS")), "first");
}

TEST_F(BulletinFileTest, ALinkThatCannotBeRenewedIsRefused) {
  std::filesystem::create_directory(dir_.file("shown"));
  std::filesystem::create_symlink("TODAY.BBS", dir_.file("LOOP.BBS"));
  std::filesystem::create_symlink("LOOP.BBS", dir_.file("TODAY.BBS"));
  std::filesystem::create_symlink("shown", dir_.file("DIR.BBS"));
  std::filesystem::create_symlink("/dev/null", dir_.file("NULL.BBS"));
  std::filesystem::create_symlink("gone/TODAY.BBS", dir_.file("GONE.BBS"));
  struct Case {
    const char* name;
    std::string_view message;
  };
  const std::vector<Case> cases = {
      {"TODAY.BBS", msg::kPathNotFound},
      {"DIR.BBS", msg::kAccessError},
      {"NULL.BBS", msg::kAccessError},
      {"GONE.BBS", msg::kPathNotFound},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(failureOf([&] { BulletinFile file(dir_.file(c.name)); }),
              c.message)
        << c.name;
  }
  EXPECT_EQ(listDirectory(dir_.file("shown")), std::vector<std::string>{});
}

// Renewing through a link checks that the file renewed may be written, not
// the link.
TEST_F(BulletinFileTest, AReadOnlyTargetOfALinkIsAnAccessError) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write any file";
  writeFile(dir_.file("shown.bbs"), "old");
  chmod(dir_.file("shown.bbs").c_str(), 0444);
  std::filesystem::create_symlink("shown.bbs", dir_.file("TODAY.BBS"));
  EXPECT_EQ(failureOf([&] { BulletinFile file(dir_.file("TODAY.BBS")); }),
            msg::kAccessError);
  EXPECT_EQ(readFile(dir_.file("shown.bbs")), "old");
}

// In a directory others may write, a link is followed only when it belongs
// to this user or to the directory's owner.
TEST_F(BulletinFileTest, FollowsALinkInAnOpenDirectoryOnlyOfTrustedOwners) {
  if (geteuid() != 0)
    GTEST_SKIP() << "giving a link to another user needs root";
  constexpr uid_t kOtherUser = 65533;
  const std::string open = dir_.file("open");
  std::filesystem::create_directory(open);
  writeFile(dir_.file("shown.bbs"), "old");
  struct Case {
    mode_t directoryMode;
    uid_t linkOwner;
    bool followed;
  };
  const std::vector<Case> cases = {
      {0777, kOtherUser, false},  {01777, kOtherUser, false},
      {01755, kOtherUser, false}, {0755, kOtherUser, true},
      {01777, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.directoryMode) + " link of " +
                 std::to_string(c.linkOwner));
    const std::string link = open + "/TODAY.BBS";
    std::filesystem::remove(link);
    std::filesystem::create_symlink(dir_.file("shown.bbs"), link);
    ASSERT_EQ(lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
    chmod(open.c_str(), c.directoryMode);
    const std::string message = failureOf([&] {
      Renewal renewal;
      BulletinFile& file = renewal.begin(link);
      write(file, "new");
      renewal.putInPlace();
    });
    EXPECT_EQ(message, c.followed ? "" : msg::kAccessError);
    EXPECT_EQ(readFile(dir_.file("shown.bbs")), c.followed ? "new" : "old");
    writeFile(dir_.file("shown.bbs"), "old");
  }
}

// A bulletin with a second name: the bulletin gets a new file and the other
// name keeps the old one.
TEST_F(BulletinFileTest, AHardLinkedBulletinGetsANewFileOfItsOwn) {
  writeFile(dir_.file("TODAY.BBS"), "old");
  std::filesystem::create_hard_link(dir_.file("TODAY.BBS"),
                                    dir_.file("OTHER.BBS"));
  {
    Renewal renewal;
    BulletinFile& file = renewal.begin(dir_.file("TODAY.BBS"));
    write(file, "new");
    renewal.putInPlace();
  }
  EXPECT_EQ(readFile(dir_.file("TODAY.BBS")), "new");
  EXPECT_EQ(readFile(dir_.file("OTHER.BBS")), "old");
}

}  // namespace
}  // namespace vextrel
