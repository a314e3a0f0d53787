// The kinds of the host's error numbers that decide which failure message a
// file's error gives (file_errors.cc). Each host defines them for its own
// numbers; the rules that turn a kind into a message are the same on all.
#ifndef VEXTREL_PLATFORM_ERROR_KINDS_H_
#define VEXTREL_PLATFORM_ERROR_KINDS_H_

#include <string_view>

namespace vextrel {

// Another program holds the file, or a part of it that it has locked.
bool isSharingViolation(int error);

// The file is there but may not be used that way: read-only, a directory,
// another user's file where only owners may remove files.
bool isAccessRefusal(int error);

// The disk is write-protected: the host's file system is mounted read-only.
bool isWriteProtected(int error);

// The file is there, but may not be opened this way: access is refused, or
// the disk is write-protected. The user file is then opened another way.
inline bool isRefusedThisWay(int error) {
  return isAccessRefusal(error) || isWriteProtected(error);
}

// The name is no valid name on the host, or is too long.
bool isBadName(int error);

// A directory of the path is missing, is no directory or cannot be reached.
bool isMissingDirectory(int error);

// The file, or a directory of its path, is not there.
bool isMissingFile(int error);

// The directory, or the disk it is on, has no room for another entry.
bool isDirectoryFull(int error);

// A write found no room: the disk, the user's quota or the file size limit.
bool isDiskFull(int error);

// The device, or a file that another program holds, refuses to be written.
bool isWriteRefusal(int error);

// What the drive or device reports when it fails, or "" for other errors.
std::string_view hardwareMessage(int error);

}  // namespace vextrel

#endif  // VEXTREL_PLATFORM_ERROR_KINDS_H_
