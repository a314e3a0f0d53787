// Texts between the system's bytes and the UTF-16 that Windows's own
// functions take. Windows builds only.
#ifndef VEXTREL_PLATFORM_WIDE_TEXT_WINDOWS_H_
#define VEXTREL_PLATFORM_WIDE_TEXT_WINDOWS_H_

#include <string>
#include <string_view>

namespace vextrel {

// `text`, bytes in code page 437, in UTF-16: ASCII (controls included) as it
// stands, the bytes from 0x80 as base/code_page_437_table.h shows them.
std::wstring wideFromCodePage437(std::string_view text);

// `text`, UTF-8, in UTF-16.
std::wstring wideFromUtf8(std::string_view text);

// `text`, UTF-16, in UTF-8.
std::string utf8FromWide(std::wstring_view text);

// `text`, UTF-16, in code page 437 through the same table, so that a value
// converts as on every host: each character the code page lacks, and each
// unpaired surrogate, becomes '?'.
std::string codePage437FromWide(std::wstring_view text);

}  // namespace vextrel

#endif  // VEXTREL_PLATFORM_WIDE_TEXT_WINDOWS_H_
