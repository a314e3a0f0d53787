#include "platform/file_errors.h"

#include <cerrno>

#include "base/failure_messages.h"

namespace vextrel {

namespace {

// Another program holds the file.
bool isSharingViolation(int error) {
  return error == EBUSY || error == ETXTBSY || error == EAGAIN ||
         error == EWOULDBLOCK;
}

// The file is there but may not be used that way: read-only, a directory,
// another user's file in a directory where only owners may remove files.
bool isAccessRefusal(int error) {
  return error == EACCES || error == EPERM || error == EISDIR;
}

bool isBadName(int error) { return error == ENAMETOOLONG || error == EINVAL; }

// A directory of the path is missing, is no directory or cannot be reached.
bool isMissingDirectory(int error) {
  return error == ENOTDIR || error == ELOOP;
}

// The directory has no room for another entry.
bool isDirectoryFull(int error) {
  return error == ENOSPC || error == EDQUOT || error == EMLINK;
}

// What the drive or device reports when it fails, or "" for other errors.
std::string_view hardwareMessage(int error) {
  switch (error) {
    case EROFS:
      // The disk is write-protected.
      return msg::kPermissionDenied;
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

// The message for an open that fails in a way no other rule covers, for
// instance for want of a free file handle.
std::string_view otherOpenFailure(OpenMode mode) {
  switch (mode) {
    case OpenMode::kReadOnly:
      return msg::kFileNotFound;
    case OpenMode::kUserFile:
      return msg::kAccessError;
    case OpenMode::kBulletin:
      return msg::kTooManyFiles;
  }
  return msg::kAccessError;
}

}  // namespace

std::string_view openFailureMessage(OpenMode mode, int error, bool creating) {
  creating = creating && mode != OpenMode::kReadOnly;
  if (isSharingViolation(error)) return msg::kPermissionDenied;
  if (isBadName(error)) return msg::kBadFileName;
  if (isMissingDirectory(error)) return msg::kPathNotFound;
  if (error == ENOENT) {
    // A file only read is looked for; the others are created when missing,
    // so their ENOENT can only mean a directory of the path.
    return mode == OpenMode::kReadOnly ? msg::kFileNotFound
                                       : msg::kPathNotFound;
  }
  if (isAccessRefusal(error)) return msg::kAccessError;
  if (creating && isDirectoryFull(error)) return msg::kTooManyFiles;
  if (const std::string_view hardware = hardwareMessage(error);
      !hardware.empty()) {
    return hardware;
  }
  return otherOpenFailure(mode);
}

std::string_view transferFailureMessage(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return msg::kDiskFull;
    case EACCES:
    case EPERM:
      // The device refuses to be written.
      return msg::kPermissionDenied;
    default: {
      const std::string_view hardware = hardwareMessage(error);
      return hardware.empty() ? msg::kDeviceIoError : hardware;
    }
  }
}

std::string_view replaceFailureMessage(int error) {
  if (isSharingViolation(error)) return msg::kPermissionDenied;
  if (isAccessRefusal(error)) return msg::kAccessError;
  return transferFailureMessage(error);
}

}  // namespace vextrel
