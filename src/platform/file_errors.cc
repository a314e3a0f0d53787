#include "platform/file_errors.h"

#include "base/failure_messages.h"
#include "platform/error_kinds.h"

namespace vextrel {

namespace {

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
  if (isMissingFile(error)) {
    // A file only read is looked for; the others are created when missing,
    // so their missing file can only mean a directory of the path.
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
  if (isDiskFull(error)) return msg::kDiskFull;
  if (isWriteRefusal(error)) return msg::kPermissionDenied;
  const std::string_view hardware = hardwareMessage(error);
  return hardware.empty() ? msg::kDeviceIoError : hardware;
}

std::string_view replaceFailureMessage(int error) {
  if (isSharingViolation(error)) return msg::kPermissionDenied;
  if (isAccessRefusal(error)) return msg::kAccessError;
  return transferFailureMessage(error);
}

}  // namespace vextrel
