// DOS paths on Windows are the host's own: a drive letter names a real
// drive, "X:NAME" is relative to the current directory of drive X, and the
// file system already ignores letter case. The path's bytes are code page
// 437, as every text of the system is, and the host path is its UTF-8.
#include "platform/dos_path.h"

#include <windows.h>

#include "platform/wide_text_windows.h"
#include "run/failure.h"
#include "run/failure_messages.h"

namespace vextrel {

namespace {

bool startsWithDrive(std::string_view path) {
  if (path.size() < 2 || path[1] != ':') return false;
  const char letter = path[0];
  return (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool driveExists(char letter) {
  const wchar_t root[] = {static_cast<wchar_t>(letter), L':', L'\\', L'\0'};
  return GetDriveTypeW(root) != DRIVE_NO_ROOT_DIR;
}

}  // namespace

std::string resolveDosPath(std::string_view dosPath, const Where& where) {
  if (dosPath.empty() || !isValidFileName(dosPath)) {
    fail(msg::kBadFileName, where);
  }
  if (startsWithDrive(dosPath) && !driveExists(dosPath[0])) {
    const bool fromRoot = dosPath.size() > 2 && isSeparator(dosPath[2]);
    fail(fromRoot ? msg::kPathNotFound : msg::kDeviceUnavailable, where);
  }
  return utf8FromWide(wideFromCodePage437(dosPath));
}

}  // namespace vextrel
