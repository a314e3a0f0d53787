#include "platform/wide_text_windows.h"

#include <windows.h>

namespace vextrel {

namespace {

constexpr UINT kCodePage437 = 437;

std::wstring wideFrom(UINT codePage, std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length =
      MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), length);
  return wide;
}

std::string bytesFrom(UINT codePage, std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = WideCharToMultiByte(codePage, 0, text.data(), size,
                                         nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(codePage, 0, text.data(), size, bytes.data(), length,
                      nullptr, nullptr);
  return bytes;
}

}  // namespace

std::wstring wideFromCodePage437(std::string_view text) {
  return wideFrom(kCodePage437, text);
}

std::wstring wideFromUtf8(std::string_view text) {
  return wideFrom(CP_UTF8, text);
}

std::string utf8FromWide(std::wstring_view text) {
  return bytesFrom(CP_UTF8, text);
}

std::string codePage437FromWide(std::wstring_view text) {
  return bytesFrom(kCodePage437, text);
}

}  // namespace vextrel
