/*
 * Asks Windows for the size of the current directory's path, then for the text, and returns it in
 * UTF-8, or "." on failure.
 */
#include <windows.h>

#include "platform/file_paths.h"
#include "platform/wide_text_windows.h"

namespace vextrel {

std::string currentDirectory() {
  const DWORD room = GetCurrentDirectoryW(0, nullptr);
  if (room == 0) return ".";
  std::wstring path(room, L'\0');
  const DWORD length = GetCurrentDirectoryW(room, path.data());
  // `room` counts the terminator and `length` does not, so `length >= room` means the path grew
  // between the calls.
  if (length == 0 || length >= room) return ".";
  path.resize(length);
  return utf8FromWide(path);
}

}  // namespace vextrel
