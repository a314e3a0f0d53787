// Texts between the system's bytes and the UTF-16 that Windows's own
// functions take. Windows builds only.
#ifndef VEXTREL_PLATFORM_WIDE_TEXT_WINDOWS_H_
#define VEXTREL_PLATFORM_WIDE_TEXT_WINDOWS_H_

#include <string>
#include <string_view>

namespace vextrel {

// `text`, bytes in code page 437, in UTF-16.
std::wstring wideFromCodePage437(std::string_view text);

// `text`, UTF-8, in UTF-16.
std::wstring wideFromUtf8(std::string_view text);

// `text`, UTF-16, in UTF-8.
std::string utf8FromWide(std::wstring_view text);

// `text`, UTF-16, in code page 437; what it lacks becomes '?'.
std::string codePage437FromWide(std::wstring_view text);

}  // namespace vextrel

#endif  // VEXTREL_PLATFORM_WIDE_TEXT_WINDOWS_H_
