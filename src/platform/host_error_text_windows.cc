// The host's words for a Windows error code, from the system's own table of
// messages, in UTF-8.
#include <windows.h>

#include <string>

#include "platform/file_failure.h"
#include "platform/wide_text_windows.h"

namespace vextrel {

std::string hostErrorText(int error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
          FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<LPWSTR>(&text), 0,
      nullptr);
  std::wstring words(text == nullptr ? L"" : text, length);
  LocalFree(text);
  // The system's messages end in a full stop and a line end.
  while (!words.empty() && (words.back() == L'\r' || words.back() == L'\n' ||
                            words.back() == L' ' || words.back() == L'.')) {
    words.pop_back();
  }
  if (words.empty()) return "error " + std::to_string(error);
  return utf8FromWide(words);
}

}  // namespace vextrel
