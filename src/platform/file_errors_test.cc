/*
 * Checks the three functions that turn a host error number into a failure message, for opening,
 * transferring and replacing a file. Each host has its own tables under the same three names,
 * since the error numbers differ, and the tests at the end walk whichever set was compiled in. The
 * same number may give different messages in different tables, because each function asks the
 * kinds of error_kinds.h in its own order. A change to a kind or to that order therefore shows up
 * as a failing row, and a new kind needs rows for both hosts.
 */
#include "platform/file_errors.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/failure_messages.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#endif

namespace vextrel {
namespace {

using namespace msg;

// The messages of one host error in the three ways of opening a file.
struct OpenCase {
  // The raw host number, as GetLastError or errno would give it, not a kind; the functions under
  // test sort it into kinds themselves.
  int error;
  // Whether the open was to create the file. It changes the outcome only for errors of a full
  // directory or disk, and never for kReadOnly, where openFailureMessage clears it.
  bool creating;
  // Expected for kReadOnly, whose fallback for an error of no known kind is kFileNotFound.
  std::string_view readOnly;
  // Expected for kUserFile. A missing file gives kPathNotFound here, as the file would have been
  // created, and the fallback is kAccessError.
  std::string_view userFile;
  // Expected for kBulletin. Its fallback is kTooManyFiles, the same message a full directory
  // gives, so this column alone cannot show which of the two rules was applied.
  std::string_view bulletin;
};

// The message of one host error for a file being written or replaced.
struct MessageCase {
  // One number may stand in both the transfer and the replace table with different messages.
  int error;
  std::string_view message;
};

#ifdef _WIN32

// A Windows (and DOS) error number, as the test's trace names it.
std::string errorName(int error) { return "error " + std::to_string(error); }

// The first kind that claims a number decides its row. ERROR_DISK_FULL shows all the paths: when
// creating, the user file and the bulletin get kTooManyFiles from isDirectoryFull; when not, no
// kind claims it, and the fallbacks give kAccessError and kTooManyFiles. The read-only column
// stays kFileNotFound in both rows. ERROR_TOO_MANY_OPEN_FILES belongs to no kind, so its two rows
// are alike.
const std::vector<OpenCase> kOpenCases = {
    // A missing file or directory.
    {ERROR_FILE_NOT_FOUND, false, kFileNotFound, kPathNotFound, kPathNotFound},
    {ERROR_FILE_NOT_FOUND, true, kFileNotFound, kPathNotFound, kPathNotFound},
    {ERROR_PATH_NOT_FOUND, false, kPathNotFound, kPathNotFound, kPathNotFound},
    {ERROR_PATH_NOT_FOUND, true, kPathNotFound, kPathNotFound, kPathNotFound},
    {ERROR_DIRECTORY, false, kPathNotFound, kPathNotFound, kPathNotFound},
    {ERROR_BAD_NETPATH, false, kPathNotFound, kPathNotFound, kPathNotFound},
    {ERROR_BAD_NET_NAME, true, kPathNotFound, kPathNotFound, kPathNotFound},
    // Another program holds the file or has locked a part of it.
    {ERROR_SHARING_VIOLATION, false, kPermissionDenied, kPermissionDenied,
     kPermissionDenied},
    {ERROR_LOCK_VIOLATION, false, kPermissionDenied, kPermissionDenied,
     kPermissionDenied},
    {ERROR_SHARING_VIOLATION, true, kPermissionDenied, kPermissionDenied,
     kPermissionDenied},
    {ERROR_USER_MAPPED_FILE, false, kPermissionDenied, kPermissionDenied,
     kPermissionDenied},
    // Refused for another reason: read-only, a directory, being deleted.
    {ERROR_ACCESS_DENIED, false, kAccessError, kAccessError, kAccessError},
    {ERROR_ACCESS_DENIED, true, kAccessError, kAccessError, kAccessError},
    {ERROR_DELETE_PENDING, false, kAccessError, kAccessError, kAccessError},
    // No room for another directory entry.
    {ERROR_CANNOT_MAKE, true, kFileNotFound, kTooManyFiles, kTooManyFiles},
    {ERROR_DISK_FULL, true, kFileNotFound, kTooManyFiles, kTooManyFiles},
    {ERROR_HANDLE_DISK_FULL, true, kFileNotFound, kTooManyFiles, kTooManyFiles},
    {1295 /* ERROR_DISK_QUOTA_EXCEEDED */, true, kFileNotFound, kTooManyFiles,
     kTooManyFiles},
    {ERROR_CANNOT_MAKE, false, kFileNotFound, kAccessError, kTooManyFiles},
    {ERROR_DISK_FULL, false, kFileNotFound, kAccessError, kTooManyFiles},
    // No free file handle.
    {ERROR_TOO_MANY_OPEN_FILES, false, kFileNotFound, kAccessError,
     kTooManyFiles},
    {ERROR_TOO_MANY_OPEN_FILES, true, kFileNotFound, kAccessError,
     kTooManyFiles},
    // Not a valid name.
    {ERROR_INVALID_NAME, false, kBadFileName, kBadFileName, kBadFileName},
    {ERROR_INVALID_NAME, true, kBadFileName, kBadFileName, kBadFileName},
    {ERROR_FILENAME_EXCED_RANGE, false, kBadFileName, kBadFileName,
     kBadFileName},
    {ERROR_BAD_PATHNAME, true, kBadFileName, kBadFileName, kBadFileName},
    // The drive or device fails: DOS's critical errors and their kin.
    {ERROR_WRITE_PROTECT, true, kPermissionDenied, kPermissionDenied,
     kPermissionDenied},
    {ERROR_INVALID_DRIVE, false, kDeviceUnavailable, kDeviceUnavailable,
     kDeviceUnavailable},
    {ERROR_BAD_UNIT, false, kDeviceUnavailable, kDeviceUnavailable,
     kDeviceUnavailable},
    {ERROR_DEV_NOT_EXIST, false, kDeviceUnavailable, kDeviceUnavailable,
     kDeviceUnavailable},
    {ERROR_NOT_READY, false, kDiskNotReady, kDiskNotReady, kDiskNotReady},
    {ERROR_NO_MEDIA_IN_DRIVE, true, kDiskNotReady, kDiskNotReady,
     kDiskNotReady},
    {ERROR_SEM_TIMEOUT, false, kDeviceTimeout, kDeviceTimeout, kDeviceTimeout},
    {ERROR_OUT_OF_PAPER, false, kOutOfPaper, kOutOfPaper, kOutOfPaper},
    {ERROR_WRITE_FAULT, true, kDeviceFault, kDeviceFault, kDeviceFault},
    {ERROR_NOT_DOS_DISK, false, kDiskMediaError, kDiskMediaError,
     kDiskMediaError},
    {ERROR_UNRECOGNIZED_MEDIA, false, kDiskMediaError, kDiskMediaError,
     kDiskMediaError},
    {ERROR_CRC, false, kDeviceIoError, kDeviceIoError, kDeviceIoError},
    {ERROR_SEEK, false, kDeviceIoError, kDeviceIoError, kDeviceIoError},
    {ERROR_SECTOR_NOT_FOUND, true, kDeviceIoError, kDeviceIoError,
     kDeviceIoError},
    {ERROR_READ_FAULT, false, kDeviceIoError, kDeviceIoError, kDeviceIoError},
    {ERROR_GEN_FAILURE, false, kDeviceIoError, kDeviceIoError, kDeviceIoError},
    {ERROR_IO_DEVICE, false, kDeviceIoError, kDeviceIoError, kDeviceIoError},
    // Anything else.
    {ERROR_FILE_EXISTS, true, kFileNotFound, kAccessError, kTooManyFiles},
    {ERROR_INVALID_PARAMETER, false, kFileNotFound, kAccessError,
     kTooManyFiles},
    {ERROR_NOT_ENOUGH_MEMORY, false, kFileNotFound, kAccessError,
     kTooManyFiles},
};

// A transfer asks for a full disk first, then a write refusal, then the hardware.
// ERROR_ACCESS_DENIED thus gives kPermissionDenied, where an open gives kAccessError.
// ERROR_WRITE_PROTECT is no write refusal and gets the same message by way of hardwareMessage. The
// last three rows match none of these and end in kDeviceIoError; ERROR_FILE_NOT_FOUND is among
// them because a transfer does not ask about missing files.
const std::vector<MessageCase> kTransferCases = {
    {ERROR_DISK_FULL, kDiskFull},
    {ERROR_HANDLE_DISK_FULL, kDiskFull},
    {1295 /* ERROR_DISK_QUOTA_EXCEEDED */, kDiskFull},
    {ERROR_FILE_TOO_LARGE, kDiskFull},
    {ERROR_ACCESS_DENIED, kPermissionDenied},
    {ERROR_WRITE_PROTECT, kPermissionDenied},
    {ERROR_SHARING_VIOLATION, kPermissionDenied},
    {ERROR_LOCK_VIOLATION, kPermissionDenied},
    {ERROR_INVALID_DRIVE, kDeviceUnavailable},
    {ERROR_BAD_UNIT, kDeviceUnavailable},
    {ERROR_NOT_READY, kDiskNotReady},
    {ERROR_TIMEOUT, kDeviceTimeout},
    {ERROR_OUT_OF_PAPER, kOutOfPaper},
    {ERROR_WRITE_FAULT, kDeviceFault},
    {ERROR_NOT_DOS_DISK, kDiskMediaError},
    {ERROR_READ_FAULT, kDeviceIoError},
    {ERROR_BAD_COMMAND, kDeviceIoError},
    {ERROR_BAD_LENGTH, kDeviceIoError},
    {ERROR_INVALID_HANDLE, kDeviceIoError},
    {ERROR_FILE_NOT_FOUND, kDeviceIoError},
    {ERROR_NOT_SAME_DEVICE, kDeviceIoError},
};

// ERROR_ACCESS_DENIED must give kAccessError here, not the kPermissionDenied of a transfer, which
// holds only while isAccessRefusal is asked before the call to transferFailureMessage.
// ERROR_DELETE_PENDING depends on that step too: a transfer would make it kDeviceIoError.
const std::vector<MessageCase> kReplaceCases = {
    {ERROR_ACCESS_DENIED, kAccessError},
    {ERROR_DELETE_PENDING, kAccessError},
    {ERROR_SHARING_VIOLATION, kPermissionDenied},
    {ERROR_LOCK_VIOLATION, kPermissionDenied},
    {ERROR_WRITE_PROTECT, kPermissionDenied},
    {ERROR_DISK_FULL, kDiskFull},
    {ERROR_NOT_SAME_DEVICE, kDeviceIoError},
    {ERROR_GEN_FAILURE, kDeviceIoError},
};

#else

// A POSIX error number by its name, as the test's trace names it.
std::string errorName(int error) { return strerrorname_np(error); }

// EROFS is kept apart from EACCES and EPERM: it is no access refusal, so it passes on to
// hardwareMessage and becomes kPermissionDenied, while the other two become kAccessError. ENOSPC
// when creating gives kTooManyFiles, since a new entry found no room. EMFILE and ENFILE have no
// kind of their own, so their rows hold the plain fallbacks whether creating or not.
const std::vector<OpenCase> kOpenCases = {
    // A missing file or directory.
    {ENOENT, false, kFileNotFound, kPathNotFound, kPathNotFound},
    {ENOENT, true, kFileNotFound, kPathNotFound, kPathNotFound},
    {ENOTDIR, false, kPathNotFound, kPathNotFound, kPathNotFound},
    {ENOTDIR, true, kPathNotFound, kPathNotFound, kPathNotFound},
    {ELOOP, false, kPathNotFound, kPathNotFound, kPathNotFound},
    // Another program holds the file.
    {EBUSY, false, kPermissionDenied, kPermissionDenied, kPermissionDenied},
    {ETXTBSY, false, kPermissionDenied, kPermissionDenied, kPermissionDenied},
    {EAGAIN, false, kPermissionDenied, kPermissionDenied, kPermissionDenied},
    {EWOULDBLOCK, true, kPermissionDenied, kPermissionDenied,
     kPermissionDenied},
    // Refused for another reason: read-only, a directory, no rights.
    {EACCES, false, kAccessError, kAccessError, kAccessError},
    {EPERM, false, kAccessError, kAccessError, kAccessError},
    {EISDIR, false, kAccessError, kAccessError, kAccessError},
    {EACCES, true, kAccessError, kAccessError, kAccessError},
    // The disk is write-protected.
    {EROFS, false, kPermissionDenied, kPermissionDenied, kPermissionDenied},
    {EROFS, true, kPermissionDenied, kPermissionDenied, kPermissionDenied},
    // No room for another directory entry.
    {ENOSPC, true, kFileNotFound, kTooManyFiles, kTooManyFiles},
    {EDQUOT, true, kFileNotFound, kTooManyFiles, kTooManyFiles},
    {EMLINK, true, kFileNotFound, kTooManyFiles, kTooManyFiles},
    {ENOSPC, false, kFileNotFound, kAccessError, kTooManyFiles},
    // No free file handle.
    {EMFILE, false, kFileNotFound, kAccessError, kTooManyFiles},
    {ENFILE, false, kFileNotFound, kAccessError, kTooManyFiles},
    {EMFILE, true, kFileNotFound, kAccessError, kTooManyFiles},
    {ENFILE, true, kFileNotFound, kAccessError, kTooManyFiles},
    // Not a valid name.
    {ENAMETOOLONG, false, kBadFileName, kBadFileName, kBadFileName},
    {EINVAL, true, kBadFileName, kBadFileName, kBadFileName},
    // The drive or device fails.
    {ENXIO, false, kDeviceUnavailable, kDeviceUnavailable, kDeviceUnavailable},
    {ENODEV, false, kDeviceUnavailable, kDeviceUnavailable, kDeviceUnavailable},
    {ENOMEDIUM, false, kDiskNotReady, kDiskNotReady, kDiskNotReady},
    {EMEDIUMTYPE, false, kDiskMediaError, kDiskMediaError, kDiskMediaError},
    {ETIMEDOUT, false, kDeviceTimeout, kDeviceTimeout, kDeviceTimeout},
    {ENOTCONN, false, kDeviceTimeout, kDeviceTimeout, kDeviceTimeout},
    {EHOSTDOWN, true, kDeviceTimeout, kDeviceTimeout, kDeviceTimeout},
    {EHOSTUNREACH, false, kDeviceTimeout, kDeviceTimeout, kDeviceTimeout},
    {EIO, true, kDeviceIoError, kDeviceIoError, kDeviceIoError},
    {ESTALE, false, kDeviceIoError, kDeviceIoError, kDeviceIoError},
    {EREMOTEIO, false, kDeviceIoError, kDeviceIoError, kDeviceIoError},
    // Anything else.
    {EEXIST, true, kFileNotFound, kAccessError, kTooManyFiles},
    {EOVERFLOW, false, kFileNotFound, kAccessError, kTooManyFiles},
    {EFAULT, false, kFileNotFound, kAccessError, kTooManyFiles},
};

// ENOSPC and EDQUOT are kinds of both a full directory and a full disk; a transfer asks only for
// the disk, so they give kDiskFull. EFBIG is a full disk alone. EINVAL and ENOENT, a bad name and
// a missing file on opening, have no such meaning here and fall through to kDeviceIoError.
const std::vector<MessageCase> kTransferCases = {
    {ENOSPC, kDiskFull},
    {EDQUOT, kDiskFull},
    {EFBIG, kDiskFull},
    {EROFS, kPermissionDenied},
    {EACCES, kPermissionDenied},
    {EPERM, kPermissionDenied},
    {ENXIO, kDeviceUnavailable},
    {ENODEV, kDeviceUnavailable},
    {ETIMEDOUT, kDeviceTimeout},
    {ENOTCONN, kDeviceTimeout},
    {ESTALE, kDeviceIoError},
    {ENOMEDIUM, kDiskNotReady},
    {EMEDIUMTYPE, kDiskMediaError},
    {EIO, kDeviceIoError},
    {EXDEV, kDeviceIoError},
    {EBADF, kDeviceIoError},
    {EINVAL, kDeviceIoError},
    {ENOENT, kDeviceIoError},
};

// EISDIR and EBUSY are no write refusals, so transferFailureMessage alone would call them
// kDeviceIoError; the two checks ahead of it give them the messages of an open. The rows from
// EROFS on are those that transferFailureMessage answers.
const std::vector<MessageCase> kReplaceCases = {
    {EACCES, kAccessError},     {EPERM, kAccessError},
    {EISDIR, kAccessError},     {EBUSY, kPermissionDenied},
    {EROFS, kPermissionDenied}, {ENOSPC, kDiskFull},
    {EXDEV, kDeviceIoError},    {EIO, kDeviceIoError},
};

#endif

// Each row is tried in all three modes with the same error and creating flag, so a rule meant for
// one mode that leaks into another is caught.
TEST(OpenFailureMessageTest, FollowsTheWayTheFileIsOpened) {
  for (const OpenCase& c : kOpenCases) {
    // Names the row in any failure of this round, such as "ENOSPC creating" on a POSIX host, as
    // the number may stand in the table twice.
    SCOPED_TRACE(errorName(c.error) + (c.creating ? " creating" : ""));
    // The flag is passed on even for a read-only open, which checks that openFailureMessage
    // disregards it there.
    EXPECT_EQ(openFailureMessage(OpenMode::kReadOnly, c.error, c.creating),
              c.readOnly);
    EXPECT_EQ(openFailureMessage(OpenMode::kUserFile, c.error, c.creating),
              c.userFile);
    EXPECT_EQ(openFailureMessage(OpenMode::kBulletin, c.error, c.creating),
              c.bulletin);
  }
}

TEST(TransferFailureMessageTest, NamesTheDiskOrDeviceFailure) {
  for (const MessageCase& c : kTransferCases) {
    // The error's name is added to the output because the message alone does not identify the row:
    // several numbers share one message.
    EXPECT_EQ(transferFailureMessage(c.error), c.message) << errorName(c.error);
  }
}

// Putting a finished bulletin in place is refused as opening it for writing
// would be.
TEST(ReplaceFailureMessageTest, RefusalsAreThoseOfOpeningForWriting) {
  // Covers both the refusals decided in replaceFailureMessage itself and the errors it hands on to
  // transferFailureMessage.
  for (const MessageCase& c : kReplaceCases) {
    EXPECT_EQ(replaceFailureMessage(c.error), c.message) << errorName(c.error);
  }
}

}  // namespace
}  // namespace vextrel
