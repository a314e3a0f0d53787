/*
 * Converts by two routes: UTF-8 through Windows's own calls, in helpers that take the code page,
 * and code page 437 through the shared table, one character at a time. Lengths are passed
 * explicitly throughout, so a null inside a text is converted like any other character.
 */
#include "platform/wide_text_windows.h"

#include <windows.h>

#include "base/code_page_437_table.h"

namespace vextrel {

namespace {

std::wstring wideFrom(UINT codePage, std::string_view text) {
  // A size of 0 is an error to MultiByteToWideChar, so empty text is answered here.
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  // With no buffer the call only gives the length needed; the second call fills it.
  const int length =
      MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), length);
  return wide;
}

std::string bytesFrom(UINT codePage, std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  // Measured first, then filled, as in wideFrom. For UTF-8 the last two arguments must be null, or
  // the call fails.
  const int length = WideCharToMultiByte(codePage, 0, text.data(), size,
                                         nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(codePage, 0, text.data(), size, bytes.data(), length,
                      nullptr, nullptr);
  return bytes;
}

}  // namespace

std::wstring wideFromCodePage437(std::string_view text) {
  std::wstring wide;
  wide.reserve(text.size());
  for (const char byte : text) {
    const auto code = static_cast<unsigned char>(byte);
    // The table is indexed by the byte itself, not by its distance from 0x80.
    wide.push_back(code < 0x80
                       ? static_cast<wchar_t>(code)
                       : static_cast<wchar_t>(kCodePage437Characters[code]));
  }
  return wide;
}

std::wstring wideFromUtf8(std::string_view text) {
  return wideFrom(CP_UTF8, text);
}

std::string utf8FromWide(std::wstring_view text) {
  return bytesFrom(CP_UTF8, text);
}

std::string codePage437FromWide(std::wstring_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t unit = text[i];
    // U+1F600 arrives as D83D DE00 and gives one '?': its low half is skipped below, or it would
    // give a second.
    const bool pair = unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() &&
                      text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    // A character beyond the first 65536 is never in the code page.
    const int byte = pair ? -1 : codePage437ByteOf(unit);
    if (pair) ++i;
    bytes.push_back(byte < 0 ? '?' : static_cast<char>(byte));
  }
  return bytes;
}

}  // namespace vextrel
