#include "platform/file_errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "base/failure_messages.h"

namespace vextrel {
namespace {

// The messages of one host error in the three ways of opening a file.
struct OpenCase {
  int error;
  bool creating;
  std::string_view readOnly;
  std::string_view userFile;
  std::string_view bulletin;
};

TEST(OpenFailureMessageTest, FollowsTheWayTheFileIsOpened) {
  using namespace msg;
  const std::vector<OpenCase> cases = {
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
      {ENXIO, false, kDeviceUnavailable, kDeviceUnavailable,
       kDeviceUnavailable},
      {ENODEV, false, kDeviceUnavailable, kDeviceUnavailable,
       kDeviceUnavailable},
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
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(std::string(strerrorname_np(c.error)) +
                 (c.creating ? " creating" : ""));
    EXPECT_EQ(openFailureMessage(OpenMode::kReadOnly, c.error, c.creating),
              c.readOnly);
    EXPECT_EQ(openFailureMessage(OpenMode::kUserFile, c.error, c.creating),
              c.userFile);
    EXPECT_EQ(openFailureMessage(OpenMode::kBulletin, c.error, c.creating),
              c.bulletin);
  }
}

TEST(TransferFailureMessageTest, NamesTheDiskOrDeviceFailure) {
  using namespace msg;
  struct Case {
    int error;
    std::string_view message;
  };
  const std::vector<Case> cases = {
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
  for (const Case& c : cases) {
    EXPECT_EQ(transferFailureMessage(c.error), c.message)
        << strerrorname_np(c.error);
  }
}

// Putting a finished bulletin in place is refused as opening it would be.
TEST(ReplaceFailureMessageTest, RefusalsAreThoseOfOpeningForWriting) {
  using namespace msg;
  struct Case {
    int error;
    std::string_view message;
  };
  const std::vector<Case> cases = {
      {EACCES, kAccessError},     {EPERM, kAccessError},
      {EISDIR, kAccessError},     {EBUSY, kPermissionDenied},
      {EROFS, kPermissionDenied}, {ENOSPC, kDiskFull},
      {EXDEV, kDeviceIoError},    {EIO, kDeviceIoError},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(replaceFailureMessage(c.error), c.message)
        << strerrorname_np(c.error);
  }
}

}  // namespace
}  // namespace vextrel
