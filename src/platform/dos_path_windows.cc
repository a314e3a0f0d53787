// DOS paths on Windows are the host's own: a drive letter names a real
// drive, "X:NAME" is relative to the current directory of drive X, and the
// file system already ignores letter case. The path's bytes are code page
// 437, as every text of the system is, and the host path is its UTF-8.
#include <windows.h>

#include "base/failure.h"
#include "base/failure_messages.h"
#include "platform/dos_path.h"
#include "platform/file_name.h"
#include "platform/wide_text_windows.h"

namespace vextrel {

namespace {

bool startsWithDrive(std::string_view path) {
  if (path.size() < 2 || path[1] != ':') return false;
  const char letter = path[0];
  return (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// The longest name of one directory or file that Windows's file systems
// take, in UTF-16 units.
constexpr std::size_t kLongestName = 255;

// True when some name along `path` is longer than any file system takes.
bool hasOverlongName(std::wstring_view path) {
  std::size_t length = 0;
  for (const wchar_t c : path) {
    length = c == L'\\' || c == L'/' ? 0 : length + 1;
    if (length > kLongestName) return true;
  }
  return false;
}

bool driveExists(char letter) {
  const wchar_t root[] = {static_cast<wchar_t>(letter), L':', L'\\', L'\0'};
  return GetDriveTypeW(root) != DRIVE_NO_ROOT_DIR;
}

}  // namespace

std::string resolveDosPath(std::string_view dosPath, const Where& where) {
  if (const std::string fault =
          dosPath.empty() ? "the name is empty" : fileNameFault(dosPath);
      !fault.empty()) {
    fail(msg::kBadFileName, {std::string(dosPath), "", fault}, where);
  }
  if (startsWithDrive(dosPath) && !driveExists(dosPath[0])) {
    const bool fromRoot = dosPath.size() > 2 && isSeparator(dosPath[2]);
    const std::string drive = {dosPath[0], ':'};
    fail(fromRoot ? msg::kPathNotFound : msg::kDeviceUnavailable,
         {std::string(dosPath), "", "this computer has no drive " + drive},
         where);
  }
  const std::wstring path = wideFromCodePage437(dosPath);
  if (hasOverlongName(path)) {
    fail(msg::kBadFileName,
         {std::string(dosPath), utf8FromWide(path),
          "a name of the path is longer than 255 characters"},
         where);
  }
  return utf8FromWide(path);
}

}  // namespace vextrel
