// Windows keeps the error numbers of DOS, so most of them name the failure
// of the tables directly.
#include <windows.h>

#include "base/failure_messages.h"
#include "platform/error_kinds.h"

namespace vextrel {

namespace {

// The disk quota of the user is used up; newer than mingw-w64's headers.
constexpr int kDiskQuotaExceeded = 1295;

}  // namespace

// Another program holds the file, or a part of it it has locked.
bool isSharingViolation(int error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
         error == ERROR_USER_MAPPED_FILE;
}

// The file is there but may not be used that way: read-only, a directory,
// being deleted.
bool isAccessRefusal(int error) {
  return error == ERROR_ACCESS_DENIED || error == ERROR_DELETE_PENDING;
}

bool isWriteProtected(int error) { return error == ERROR_WRITE_PROTECT; }

bool isBadName(int error) {
  return error == ERROR_INVALID_NAME || error == ERROR_FILENAME_EXCED_RANGE ||
         error == ERROR_BAD_PATHNAME;
}

// A directory of the path is missing or is no directory.
bool isMissingDirectory(int error) {
  return error == ERROR_PATH_NOT_FOUND || error == ERROR_DIRECTORY ||
         error == ERROR_BAD_NETPATH || error == ERROR_BAD_NET_NAME;
}

bool isMissingFile(int error) { return error == ERROR_FILE_NOT_FOUND; }

// The directory, or the disk it is on, has no room for another entry.
bool isDirectoryFull(int error) {
  return error == ERROR_CANNOT_MAKE || error == ERROR_DISK_FULL ||
         error == ERROR_HANDLE_DISK_FULL || error == kDiskQuotaExceeded;
}

bool isDiskFull(int error) {
  return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL ||
         error == kDiskQuotaExceeded || error == ERROR_FILE_TOO_LARGE;
}

bool isWriteRefusal(int error) {
  return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ||
         error == ERROR_LOCK_VIOLATION;
}

// What the drive or device reports when it fails, or "" for other errors:
// the critical errors of DOS, which Windows numbers from 19 on, and their
// later relatives.
std::string_view hardwareMessage(int error) {
  if (isWriteProtected(error)) return msg::kPermissionDenied;
  switch (error) {
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_UNIT:
    case ERROR_DEV_NOT_EXIST:
      return msg::kDeviceUnavailable;
    case ERROR_NOT_READY:
    case ERROR_NO_MEDIA_IN_DRIVE:
      return msg::kDiskNotReady;
    case ERROR_SEM_TIMEOUT:
    case ERROR_TIMEOUT:
      return msg::kDeviceTimeout;
    case ERROR_OUT_OF_PAPER:
      return msg::kOutOfPaper;
    case ERROR_WRITE_FAULT:
      return msg::kDeviceFault;
    case ERROR_NOT_DOS_DISK:
    case ERROR_UNRECOGNIZED_MEDIA:
      return msg::kDiskMediaError;
    case ERROR_BAD_COMMAND:
    case ERROR_CRC:
    case ERROR_BAD_LENGTH:
    case ERROR_SEEK:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_READ_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE:
      return msg::kDeviceIoError;
    default:
      return "";
  }
}

}  // namespace vextrel
