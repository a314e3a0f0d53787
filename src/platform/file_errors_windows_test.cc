/*
 * Checks which message each listed Windows error number gives, first for a file that fails to
 * open, then for a failure once it is open. Both tests are tables walked by a loop, so a new error
 * number needs only a new row. The open table has one expected message per OpenMode, since the
 * same number can read differently by mode; the transfer table has a single message per number. No
 * file is touched: the functions under test get plain numbers, so the rows share no state and
 * their order does not matter.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "base/failure_messages.h"
#include "platform/file_errors.h"

namespace vextrel {
namespace {

// The messages of one Windows (and DOS) error number in the three ways of
// opening a file.
struct OpenCase {
  // The ERROR_ macros are long constants. Braces accept them for an int only because they are
  // constants whose values fit; a long variable here would be a narrowing error.
  int error;
  // Passed on as the third argument. In this table it changes only the user file message, and only
  // for ERROR_CANNOT_MAKE and ERROR_DISK_FULL: kTooManyFiles when true, kAccessError when false.
  bool creating;
  // Expected for OpenMode::kReadOnly, where unlisted errors, a full disk and a lack of handles all
  // end as kFileNotFound.
  std::string_view readOnly;
  // Expected for OpenMode::kUserFile, where an error with no message of its own falls back to
  // kAccessError.
  std::string_view userFile;
  // Expected for OpenMode::kBulletin, where the fallback is kTooManyFiles, whether or not the file
  // is being created.
  std::string_view bulletin;
};

// Passes each row through all three modes. ERROR_DISK_FULL without creating, for example, must
// give kFileNotFound, kAccessError and kTooManyFiles in turn, while ERROR_NOT_READY gives
// kDiskNotReady three times.
TEST(OpenFailureMessageTest, FollowsTheWayTheFileIsOpened) {
  using namespace msg;
  // A row is identified by its error and its creating flag together, so one number may stand twice
  // with different messages.
  const std::vector<OpenCase> cases = {
      // A missing file or directory.
      {ERROR_FILE_NOT_FOUND, false, kFileNotFound, kPathNotFound,
       kPathNotFound},
      {ERROR_FILE_NOT_FOUND, true, kFileNotFound, kPathNotFound, kPathNotFound},
      {ERROR_PATH_NOT_FOUND, false, kPathNotFound, kPathNotFound,
       kPathNotFound},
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
      {ERROR_HANDLE_DISK_FULL, true, kFileNotFound, kTooManyFiles,
       kTooManyFiles},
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
      {ERROR_SEM_TIMEOUT, false, kDeviceTimeout, kDeviceTimeout,
       kDeviceTimeout},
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
      {ERROR_GEN_FAILURE, false, kDeviceIoError, kDeviceIoError,
       kDeviceIoError},
      {ERROR_IO_DEVICE, false, kDeviceIoError, kDeviceIoError, kDeviceIoError},
      // Anything else.
      {ERROR_FILE_EXISTS, true, kFileNotFound, kAccessError, kTooManyFiles},
      {ERROR_INVALID_PARAMETER, false, kFileNotFound, kAccessError,
       kTooManyFiles},
      {ERROR_NOT_ENOUGH_MEMORY, false, kFileNotFound, kAccessError,
       kTooManyFiles},
  };
  for (const OpenCase& c : cases) {
    // The three checks below fail at the same source lines for all rows, so the trace names the
    // row: ERROR_DISK_FULL while creating shows as "error 112 creating".
    SCOPED_TRACE("error " + std::to_string(c.error) +
                 (c.creating ? " creating" : ""));
    EXPECT_EQ(openFailureMessage(OpenMode::kReadOnly, c.error, c.creating),
              c.readOnly);
    EXPECT_EQ(openFailureMessage(OpenMode::kUserFile, c.error, c.creating),
              c.userFile);
    EXPECT_EQ(openFailureMessage(OpenMode::kBulletin, c.error, c.creating),
              c.bulletin);
  }
}

// Here the message depends on the number alone, and some numbers part from the open table:
// ERROR_ACCESS_DENIED gives kPermissionDenied instead of kAccessError, and ERROR_DISK_FULL gives
// kDiskFull.
TEST(TransferFailureMessageTest, NamesTheDiskOrDeviceFailure) {
  using namespace msg;
  struct Case {
    int error;
    std::string_view message;
  };
  // Numbers that name no particular disk or device trouble, such as ERROR_INVALID_HANDLE or
  // ERROR_FILE_NOT_FOUND, must come out as kDeviceIoError, the fallback.
  const std::vector<Case> cases = {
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
  for (const Case& c : cases) {
    // EXPECT lets the loop go on after a mismatch, so one run reports all wrong rows, each with
    // its number.
    EXPECT_EQ(transferFailureMessage(c.error), c.message)
        << "error " << c.error;
  }
}

}  // namespace
}  // namespace vextrel
