// Tests of the files on every host: one body for each, with a table of each
// host's error numbers where the hosts differ.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/failure_messages.h"
#include "platform/fault_hook.h"
#include "platform/files_test.h"
#include "support/catch_failure.h"
#include "support/temp_dir.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace vextrel::file_tests {
namespace {

// A host error of an operation and the message it gives.
struct OperationCase {
  FileOperation operation;
  // An errno value on POSIX and a Windows error code on Windows, as the fault hook hands it to the
  // code under test.
  int error;
  std::string_view message;
};

// A host error of the nth open of a user file (every open for 0) and the
// message it gives.
struct UserFileOpenCase {
  std::string name;
  // Counted from 1. A negative value means that no error is injected and the host's own refusal is
  // tested.
  int nth;
  int error;
  std::string_view message;
};

#ifdef _WIN32

std::string errorName(int error) { return "error " + std::to_string(error); }

void makeReadOnly(const std::string& path) {
  // A failed assertion here leaves this helper alone, not the test that called it; the test then
  // goes on but is marked as failed.
  ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
}

// Another node's handle on a file, shared for reading and writing.
class OtherNodesHandle : public OtherProgramsHandle {
 public:
  explicit OtherNodesHandle(const std::string& path)
      : OtherProgramsHandle(path, FILE_SHARE_READ | FILE_SHARE_WRITE) {}
};

// The tests below are written once for both hosts and inject these errors under the same names;
// the POSIX branch defines its own values for them.
constexpr int kAccessRefused = ERROR_ACCESS_DENIED;
constexpr int kDiskFull = ERROR_DISK_FULL;
constexpr int kReadFault = ERROR_READ_FAULT;

// The same host error can have different messages for different files. Too many open files is
// "file not found" for a file that is read, an access error for the user file and "too many files"
// for a bulletin, so the three tables cannot be merged.
const std::vector<OperationCase> kReadOnlyFileFailures = {
    {FileOperation::kOpen, ERROR_LOCK_VIOLATION, msg::kPermissionDenied},
    {FileOperation::kOpen, ERROR_ACCESS_DENIED, msg::kAccessError},
    {FileOperation::kOpen, ERROR_TOO_MANY_OPEN_FILES, msg::kFileNotFound},
    {FileOperation::kOpen, ERROR_NOT_READY, msg::kDiskNotReady},
    {FileOperation::kRead, ERROR_CRC, msg::kDeviceIoError},
    {FileOperation::kRead, ERROR_NOT_READY, msg::kDiskNotReady},
    {FileOperation::kRead, ERROR_LOCK_VIOLATION, msg::kPermissionDenied},
};

// Errors that count as a refusal to write and so move the user file on to its next way of opening,
// instead of ending the run.
const std::vector<int> kWriteRefusals = {
    ERROR_ACCESS_DENIED, ERROR_DELETE_PENDING, ERROR_WRITE_PROTECT};

// The first open finds no file; the second is the creation.
const std::vector<UserFileOpenCase> kUserFileOpenFailures = {
    {"EXISTS.DAT", 0, ERROR_ACCESS_DENIED, msg::kAccessError},
    {"EXISTS.DAT", 0, ERROR_SHARING_VIOLATION, msg::kPermissionDenied},
    {"EXISTS.DAT", 0, ERROR_TOO_MANY_OPEN_FILES, msg::kAccessError},
    {"NEW.DAT", 2, ERROR_CANNOT_MAKE, msg::kTooManyFiles},
    {"NEW.DAT", 2, ERROR_DISK_FULL, msg::kTooManyFiles},
    {"NEW.DAT", 2, ERROR_ACCESS_DENIED, msg::kAccessError},
    {"NEW.DAT", 2, ERROR_TOO_MANY_OPEN_FILES, msg::kAccessError},
};

// The step matters as well as the error: access denied is an access error when the temporary is
// opened but a permission failure when it is renamed.
const std::vector<OperationCase> kBulletinFailures = {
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

#else

// A glibc extension that gives the name of the constant, such as "EACCES", which reads better in a
// failed test than a number.
std::string errorName(int error) { return strerrorname_np(error); }

void makeReadOnly(const std::string& path) {
  // Root may still open such a file for writing, so a test that uses this must hold whether or not
  // the host refuses.
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
}

// Another node's descriptor of a file, open for reading and writing.
class OtherNodesHandle {
 public:
  explicit OtherNodesHandle(const std::string& path)
      : fd_(open(path.c_str(), O_RDWR | O_CLOEXEC)) {
    // EXPECT and not ASSERT, because the fatal assertions return from the function and cannot be
    // used in a constructor.
    EXPECT_GE(fd_, 0) << path;
  }
  ~OtherNodesHandle() { close(fd_); }
  OtherNodesHandle(const OtherNodesHandle&) = delete;
  OtherNodesHandle& operator=(const OtherNodesHandle&) = delete;

 private:
  int fd_;
};

constexpr int kAccessRefused = EACCES;
constexpr int kDiskFull = ENOSPC;
constexpr int kReadFault = EIO;

// EMFILE on open comes out as "file not found", unlike in the tables of the other two kinds of
// file.
const std::vector<OperationCase> kReadOnlyFileFailures = {
    {FileOperation::kOpen, EBUSY, msg::kPermissionDenied},
    {FileOperation::kOpen, EACCES, msg::kAccessError},
    {FileOperation::kOpen, EMFILE, msg::kFileNotFound},
    {FileOperation::kRead, EIO, msg::kDeviceIoError},
    {FileOperation::kRead, ENOMEDIUM, msg::kDiskNotReady},
};

// Run as root, the host never refuses, so the refusals are injected.
const std::vector<int> kWriteRefusals = {EACCES, EPERM, EISDIR, EROFS};

// The first open finds no file; the second is the creation.
const std::vector<UserFileOpenCase> kUserFileOpenFailures = {
    {"EXISTS.DAT", 0, EACCES, msg::kAccessError},
    {"EXISTS.DAT", 0, EBUSY, msg::kPermissionDenied},
    {"EXISTS.DAT", 0, EMFILE, msg::kAccessError},
    {"NEW.DAT", 2, ENOSPC, msg::kTooManyFiles},
    {"NEW.DAT", 2, EACCES, msg::kAccessError},
    {"NEW.DAT", 2, ENFILE, msg::kAccessError},
};

// Closing has a case here because a write error may be reported as late as that; it must fail the
// renewal while the old bulletin is still in place. On a rename, EACCES and EPERM are access
// errors but EROFS is a permission failure.
const std::vector<OperationCase> kBulletinFailures = {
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

#endif

TEST_F(ReadOnlyFileTest, ReadsEveryByteWithLargeAndSmallBuffers) {
  std::string bytes;
  // The shift binds tighter than the comparison, so this makes 3 * 1048576 = 3145728 bytes. As 7
  // is odd, 256 steps run through every byte value, including zero, line ends and 0x1A, which a
  // read in text mode could alter or stop at.
  for (int i = 0; i < 3 << 20; ++i) bytes += static_cast<char>(i * 7);
  writeFile(dir_.file("CALLERS.LOG"), bytes);
  // The first size, 16 MiB, has room for the whole file in one read; the second needs at least
  // 3145728 / 512 = 6144 reads and one more to see the end.
  for (const std::size_t bufferSize :
       {std::size_t{1} << 24, std::size_t{512}}) {
    ReadOnlyFile file(dir_.file("CALLERS.LOG"));
    EXPECT_EQ(file.sizeWhenOpened(), bytes.size());
    EXPECT_EQ(readAll(file, bufferSize), bytes) << bufferSize;
    // A second object, so that reading at offsets starts from a file that has not been read yet
    // and cannot lean on the position the first one reached.
    ReadOnlyFile again(dir_.file("CALLERS.LOG"));
    EXPECT_EQ(readAllAtOffsets(again, bufferSize), bytes) << bufferSize;
  }
}

TEST_F(ReadOnlyFileTest, ReadsAtOffsetsOnSeveralThreadsAtOnce) {
  constexpr std::size_t kPiece = 64 * 1024;
  constexpr int kThreads = 4;
  std::string bytes;
  for (int i = 0; i < 3 << 20; ++i) bytes += static_cast<char>(i * 13 + 5);
  // Four bytes more make the length 3145732, which is no multiple of the piece size, so the last
  // piece is a short one.
  bytes += "tail";
  writeFile(dir_.file("CALLERS.LOG"), bytes);
  ReadOnlyFile file(dir_.file("CALLERS.LOG"));
  PositionalSource* const source = file.positional();
  ASSERT_NE(source, nullptr);
  // Thread t reads the pieces t, t + kThreads, ..., the last ones first,
  // each into its own place, and one read past the end.
  const std::size_t pieces = bytes.size() / kPiece + 1;
  // Sized before the threads start. They write into ranges that do not overlap and the string does
  // not grow, so no lock is needed.
  std::string read(bytes.size(), '\0');
  // Starts at 1 so that an entry a thread failed to set cannot pass for the expected 0.
  std::vector<std::size_t> pastTheEnd(kThreads, 1);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // The test comes before the decrement, so the body sees 48 down to 0 and the unsigned
      // counter does not wrap inside it. Going backwards makes sure that the result does not
      // depend on the file being read in order.
      for (std::size_t piece = pieces; piece-- > 0;) {
        if (piece % kThreads != static_cast<std::size_t>(t)) continue;
        const std::size_t offset = piece * kPiece;
        // The size is cut to what is left of the file, 4 bytes for piece 48, which also keeps the
        // read inside the string.
        source->readAt(offset, read.data() + offset,
                       std::min(kPiece, bytes.size() - offset));
      }
      char byte;
      // The threads ask at the end and 1, 2 and 3 bytes beyond it; each of these has to give 0 and
      // not a failure.
      pastTheEnd[t] = source->readAt(bytes.size() + t, &byte, 1);
    });
  }
  // Until the threads are joined, the bytes and the counts they write may not be looked at.
  for (std::thread& thread : threads) thread.join();
  // Compared inside EXPECT_TRUE so that a difference does not print megabytes of bytes.
  EXPECT_TRUE(read == bytes);
  EXPECT_EQ(pastTheEnd, std::vector<std::size_t>(kThreads, 0));
}

TEST_F(ReadOnlyFileTest, ReportsWhyItCannotBeOpened) {
  // A directory under the name of a file to be read, for the access error below; "plain" is the
  // reverse, a file that a path uses as a directory.
  std::filesystem::create_directories(dir_.file("VEXTRL.CFG"));
  writeFile(dir_.file("plain"), "");
  struct Case {
    std::string path;
    std::string_view message;
  };
  // Which part is missing decides the message: the last name gives "file not found", a directory
  // before it "path not found". PLAIN is found as "plain" but is no directory, so it counts as a
  // missing path. A wildcard or a name of 300 characters is a bad name on every host, even where
  // the host would allow the question mark.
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
  for (const OperationCase& c : kReadOnlyFileFailures) {
    // Both ways of reading count as kRead to the hook and must end with the same message; for the
    // kOpen cases the failure comes before the two differ.
    for (const bool atOffsets : {false, true}) {
      ScopedFaultHook hook(failCall(c.operation, c.error));
      EXPECT_EQ(failureOf([&] {
                  ReadOnlyFile file(dir_.file("CALLERS.LOG"));
                  atOffsets ? readAllAtOffsets(file, 512) : readAll(file, 512);
                }),
                c.message)
          << errorName(c.error) << (atOffsets ? " at offsets" : "");
    }
  }
}

TEST_F(ReadOnlyFileTest, FindsTheFileRegardlessOfCase) {
  std::filesystem::create_directories(dir_.file("Bbs/Logs"));
  writeFile(dir_.file("Bbs/Logs/callers.log"), "logged on\r\n");
  ReadOnlyFile file(dir_.path() + "\\BBS\\LOGS\\CALLERS.LOG");
  EXPECT_EQ(readAll(file, 512), "logged on\r\n");
}

TEST_F(UserFileTest, UsesAnExistingFileFoundRegardlessOfCase) {
  writeFile(dir_.file("users.dat"), std::string(300, 'u'));
  {
    UserFile file(dir_.file("USERS.DAT"));
    // 300 bytes show that the existing file was opened, since one created for the name in capitals
    // would be empty.
    EXPECT_EQ(file.length(), 300u);
  }
  EXPECT_EQ(listDirectory(dir_.path()), std::vector<std::string>{"users.dat"});
}

TEST_F(UserFileTest, ReadsRecordsByOffsetAndStopsAtTheEnd) {
  const std::string bytes = std::string(256, 'a') + std::string(44, 'b');
  writeFile(dir_.file("USERS.DAT"), bytes);
  UserFile file(dir_.file("USERS.DAT"));
  EXPECT_EQ(readAt(file, 0, 256), std::string(256, 'a'));
  EXPECT_EQ(readAt(file, 256, 256), std::string(44, 'b'));
  // An offset beyond the end is not an error: the user file gives no bytes, which is how a caller
  // sees that the records have ended.
  EXPECT_EQ(readAt(file, 512, 256), "");
}

TEST_F(UserFileTest, OpensAFileAnotherProgramCreatedMeanwhile) {
  const std::string path = dir_.file("USERS.DAT");
  // The second open is the creation; just before it, the file appears.
  ScopedFaultHook hook(
      [=, calls = 0](FileOperation operation, std::string_view) mutable {
        if (operation == FileOperation::kOpen && ++calls == 2) {
          writeFile(path, "theirs");
        }
        return 0;
      });
  UserFile file(path);
  // The creation must take the file as it finds it; one that emptied an existing file would lose
  // the other program's text and read nothing here.
  EXPECT_EQ(readAt(file, 0, 256), "theirs");
}

TEST_F(UserFileTest, CreatesAMissingFileEmptyUnderTheNameAsWritten) {
  {
    UserFile file(dir_.path() + "\\Users.Dat");
    EXPECT_EQ(file.length(), 0u);
    EXPECT_EQ(readAt(file, 0, 256), "");
  }
  // The new file keeps the mixed case of the path it was asked for.
  EXPECT_EQ(listDirectory(dir_.path()), std::vector<std::string>{"Users.Dat"});
  EXPECT_EQ(std::filesystem::file_size(dir_.file("Users.Dat")), 0u);
}

TEST_F(UserFileTest, LeavesTheFileUnchangedWhileOtherNodesUseIt) {
  const std::string bytes = std::string(256, 'r');
  writeFile(dir_.file("USERS.DAT"), bytes);
  // The time is taken before the file is opened, so a write of the same bytes would be noticed
  // too, although the contents would still match.
  const auto before = std::filesystem::last_write_time(dir_.file("USERS.DAT"));
  {
    OtherNodesHandle node(dir_.file("USERS.DAT"));
    UserFile file(dir_.file("USERS.DAT"));
    EXPECT_EQ(readAt(file, 0, 256), bytes);
  }
  EXPECT_EQ(readFile(dir_.file("USERS.DAT")), bytes);
  EXPECT_EQ(std::filesystem::last_write_time(dir_.file("USERS.DAT")), before);
}

TEST_F(UserFileTest, ReadsAReadOnlyFile) {
  writeFile(dir_.file("USERS.DAT"), "record");
  makeReadOnly(dir_.file("USERS.DAT"));
  // Where the host refuses writing, the first two ways of opening fail and the third, for reading,
  // succeeds. Where it does not, as for root on POSIX, the first already does; the record can be
  // read either way.
  UserFile file(dir_.file("USERS.DAT"));
  EXPECT_EQ(readAt(file, 0, 256), "record");
}

TEST_F(UserFileTest, FallsBackToReadingOnlyWhenWritingIsRefused) {
  writeFile(dir_.file("USERS.DAT"), "record");
  for (const int refusal : kWriteRefusals) {
    // The two refusals use up the read-write and the write-only attempt, so the third open, for
    // reading, is the one that gets through.
    ScopedFaultHook hook(failFirstCalls(FileOperation::kOpen, refusal, 2));
    UserFile file(dir_.file("USERS.DAT"));
    EXPECT_EQ(file.length(), 6u) << errorName(refusal);
    EXPECT_EQ(readAt(file, 0, 256), "record") << errorName(refusal);
  }
}

TEST_F(UserFileTest, CannotReadAFileOpenedForWritingOnly) {
  writeFile(dir_.file("USERS.DAT"), "record");
  // One refusal stops the read-write attempt alone, so the file is opened for writing only. That
  // is no failure yet: it comes with the first read.
  ScopedFaultHook hook(failFirstCalls(FileOperation::kOpen, kAccessRefused, 1));
  UserFile file(dir_.file("USERS.DAT"));
  EXPECT_EQ(failureOf([&] { readAt(file, 0, 256); }), msg::kAccessError);
}

TEST_F(UserFileTest, ReportsWhyItCannotBeOpenedOrCreated) {
  writeFile(dir_.file("EXISTS.DAT"), "x");
  std::filesystem::create_directories(dir_.file("USERS.DAT"));
  // These cases come from the real state of the directory, without an injected error, and hold on
  // both hosts; the host's own table is added after them.
  std::vector<UserFileOpenCase> cases = {
      {"NODIR/USERS.DAT", -1, 0, msg::kPathNotFound},
      {"USERS.DAT", -1, 0, msg::kAccessError},
      {"USERS*.DAT", -1, 0, msg::kBadFileName},
  };
  cases.insert(cases.end(), kUserFileOpenFailures.begin(),
               kUserFileOpenFailures.end());
  for (const UserFileOpenCase& c : cases) {
    SCOPED_TRACE(c.name + " " + errorName(c.error));
    // A null hook leaves the calls to the host. Otherwise the nth open fails; for NEW.DAT that is
    // the second, after the first has found no file.
    ScopedFaultHook hook(
        c.nth < 0 ? nullptr : failCall(FileOperation::kOpen, c.error, c.nth));
    EXPECT_EQ(failureOf([&] { UserFile file(dir_.file(c.name)); }), c.message);
    // A failed creation may not leave a file behind. It would also spoil the next NEW.DAT case,
    // whose first open would then succeed so that the second was not reached.
    EXPECT_FALSE(fileExists(dir_.file("NEW.DAT")));
  }
}

TEST_F(UserFileTest, MapsFailuresOfMeasuringAndReading) {
  writeFile(dir_.file("USERS.DAT"), std::string(256, 'r'));
  UserFile file(dir_.file("USERS.DAT"));
  // Set after the file is open, so the failures fall on its use. Measuring the length counts as
  // kRead as well, which is why one hook serves both checks.
  ScopedFaultHook hook(failCall(FileOperation::kRead, kReadFault));
  EXPECT_EQ(failureOf([&] { file.length(); }), msg::kDeviceIoError);
  EXPECT_EQ(failureOf([&] { readAt(file, 0, 256); }), msg::kDeviceIoError);
}

TEST_F(BulletinFileTest, CreatesAMissingBulletinUnderTheNameAsWritten) {
  {
    Renewal renewal;
    BulletinFile& file = renewal.begin(dir_.path() + "\\Today.BBS");
    write(file, "line 1\r\n");
    // The second write must follow the first, for 8 + 100000 bytes in all.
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
    // The new text is much shorter than the old, so bytes left over from an overwrite in place
    // would show at the end.
    write(file, "new");
    EXPECT_EQ(readFile(dir_.file("today.bbs")), std::string(5000, 'o'));
    renewal.putInPlace();
  }
  EXPECT_EQ(names(), std::vector<std::string>{"today.bbs"});
  EXPECT_EQ(readFile(dir_.file("today.bbs")), "new");
}

TEST_F(BulletinFileTest, LeavesThePreviousBulletinWhenNotCommitted) {
  writeFile(dir_.file("TODAY.BBS"), "old");
  {
    // No failure is needed for this: going out of scope before being put in place is enough to
    // drop the new file.
    BulletinFile file(dir_.file("TODAY.BBS"));
    write(file, "half of a new one");
  }
  EXPECT_EQ(names(), std::vector<std::string>{"TODAY.BBS"});
  EXPECT_EQ(readFile(dir_.file("TODAY.BBS")), "old");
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
  // The bulletin is no longer the one that was there when this renewal began. It is replaced all
  // the same, so the last to be put in place wins, with its own text and nothing of the other's.
  secondRenewal.putInPlace();
  EXPECT_EQ(readFile(dir_.file("TODAY.BBS")), "second");
  EXPECT_EQ(names(), std::vector<std::string>{"TODAY.BBS"});
}

TEST_F(BulletinFileTest, AFailureLeavesThePreviousBulletinAsItWas) {
  // The length is given because the bytes include a zero, at which a string made from the literal
  // alone would stop. That zero and 0x1A, the end mark of DOS text files, must survive as they
  // were.
  const std::string previous("previous\r\n\x1a\0tail", 15);
  for (const OperationCase& c : kBulletinFailures) {
    SCOPED_TRACE(errorName(c.error));
    writeFile(dir_.file("TODAY.BBS"), previous);
    // In force before the renewal begins, so the error strikes wherever its operation first comes
    // up, from opening the temporary to the final rename.
    ScopedFaultHook hook(failCall(c.operation, c.error));
    EXPECT_EQ(failureOf([&] {
                Renewal renewal;
                BulletinFile& file = renewal.begin(dir_.file("TODAY.BBS"));
                write(file, "replacement");
                renewal.putInPlace();
              }),
              c.message);
    // The temporary has to be gone whichever step failed, as a second name would show here.
    EXPECT_EQ(names(), std::vector<std::string>{"TODAY.BBS"});
    EXPECT_EQ(readFile(dir_.file("TODAY.BBS")), previous);
  }
}

// A bulletin whose name is as long as a name may be still gets a temporary
// whose name fits beside it.
TEST_F(BulletinFileTest, ABulletinOfTheLongestNameIsRenewed) {
  // 255 is the usual limit for a name, so a temporary named by adding something to the full name
  // of the bulletin could not be created. The 4 taken off below make room for ".BBS".
  for (const std::size_t length : {247, 248, 251, 255}) {
    const std::string name = std::string(length - 4, 'B') + ".BBS";
    writeFile(dir_.file(name), "old");
    {
      Renewal renewal;
      write(renewal.begin(dir_.file(name)), "new");
      renewal.putInPlace();
    }
    EXPECT_EQ(readFile(dir_.file(name)), "new") << length;
    EXPECT_EQ(names(), std::vector<std::string>{name});
    std::filesystem::remove(dir_.file(name));
  }
}

TEST_F(BulletinFileTest, AFailedFirstBulletinLeavesNoFile) {
  ScopedFaultHook hook(failCall(FileOperation::kWrite, kDiskFull));
  EXPECT_EQ(failureOf([&] {
              // Without a Renewal, the full disk is met in writeAll itself, and the failure
              // destroys the file on its way out.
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
  // The constructor alone has to report these, before a byte is written. The bar is refused on
  // every host, although POSIX file systems would accept it.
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
  // The refused bulletins have left neither a file nor a temporary. The list is in byte order, in
  // which capitals come before small letters.
  EXPECT_EQ(names(), (std::vector<std::string>{"TODAY.ANS", "plain"}));
}

}  // namespace
}  // namespace vextrel::file_tests
