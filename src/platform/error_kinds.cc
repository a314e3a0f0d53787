// The kinds of the error numbers of a POSIX host.
#include "platform/error_kinds.h"

#include <cerrno>

#include "base/failure_messages.h"

namespace vextrel {

bool isSharingViolation(int error) {
  return error == EBUSY || error == ETXTBSY || error == EAGAIN ||
         error == EWOULDBLOCK;
}

bool isAccessRefusal(int error) {
  return error == EACCES || error == EPERM || error == EISDIR;
}

bool isWriteProtected(int error) { return error == EROFS; }

bool isBadName(int error) { return error == ENAMETOOLONG || error == EINVAL; }

bool isMissingDirectory(int error) {
  return error == ENOTDIR || error == ELOOP;
}

bool isMissingFile(int error) { return error == ENOENT; }

bool isDirectoryFull(int error) {
  return error == ENOSPC || error == EDQUOT || error == EMLINK;
}

// EFBIG: the file reached the process's file size limit, whose signal the
// run ignores.
bool isDiskFull(int error) {
  return error == ENOSPC || error == EDQUOT || error == EFBIG;
}

bool isWriteRefusal(int error) { return error == EACCES || error == EPERM; }

std::string_view hardwareMessage(int error) {
  if (isWriteProtected(error)) return msg::kPermissionDenied;
  switch (error) {
    case ENXIO:
    case ENODEV:
      return msg::kDeviceUnavailable;
    // A device, or a network or user-space file system, that does not answer.
    case ETIMEDOUT:
    case ENOTCONN:
    case EHOSTDOWN:
    case EHOSTUNREACH:
      return msg::kDeviceTimeout;
    case ENOMEDIUM:
      return msg::kDiskNotReady;
    case EMEDIUMTYPE:
      return msg::kDiskMediaError;
    // Also a network file system whose server lost the file, or failed.
    case EIO:
    case ESTALE:
    case EREMOTEIO:
      return msg::kDeviceIoError;
    default:
      return "";
  }
}

}  // namespace vextrel
