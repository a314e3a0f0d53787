/*
 * Converts between code page 437 and UTF-8 one character at a time. Going out, each byte is looked
 * up in the table and encoded by appendUtf8; coming in, decodeUtf8 takes one sequence off the
 * front and codePage437ByteOf finds its byte. isUtf8BeyondAscii uses the same decoder, so both
 * agree on what is well formed.
 */
#include "text/code_page_437.h"

#include "base/code_page_437_table.h"

namespace vextrel {

namespace {

// A character read from UTF-8 and the bytes it took; 0 bytes when the
// sequence at the start is not well formed.
struct Decoded {
  char32_t character = 0;
  std::size_t length = 0;
};

// Needs a text that is not empty, since the first byte is read unchecked. For C3 A9 the lead gives
// 3, and 3 shifted by six bits with 0x29 added gives 0xE9.
Decoded decodeUtf8(std::string_view text) {
  const auto byteAt = [&](std::size_t i) {
    return static_cast<unsigned char>(text[i]);
  };
  const unsigned char lead = byteAt(0);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t character = 0;
  char32_t smallest = 0;
  // 0xC0 and 0xC1 are left out because they could only begin overlong forms.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, character = lead & 0x1F, smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, character = lead & 0x0F, smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, character = lead & 0x07, smallest = 0x10000;
  } else {
    return {};
  }
  // Must come before the loop, which reads `length` bytes without looking at the size.
  if (text.size() < length) return {};
  for (std::size_t i = 1; i < length; ++i) {
    if ((byteAt(i) & 0xC0) != 0x80) return {};
    character = (character << 6) | (byteAt(i) & 0x3F);
  }
  const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
  // E0 80 AF comes to 0x2F, below the 0x800 that three bytes are for, and F4 90 80 80 comes to
  // 0x110000; both are refused here.
  if (character < smallest || surrogate || character > 0x10FFFF) return {};
  return {character, length};
}

void appendUtf8(std::string& out, char32_t character) {
  const auto put = [&](char32_t bits) {
    out.push_back(static_cast<char>(bits));
  };
  if (character < 0x80) {
    put(character);
  } else if (character < 0x800) {
    put(0xC0 | (character >> 6));
    put(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    put(0xE0 | (character >> 12));
    put(0x80 | ((character >> 6) & 0x3F));
    put(0x80 | (character & 0x3F));
  } else {
    put(0xF0 | (character >> 18));
    put(0x80 | ((character >> 12) & 0x3F));
    put(0x80 | ((character >> 6) & 0x3F));
    put(0x80 | (character & 0x3F));
  }
}

}  // namespace

char32_t codePage437Character(unsigned char byte) {
  return kCodePage437Characters[byte];
}

std::string utf8FromCodePage437(std::string_view text) {
  std::string out;
  // Only a first guess: 0xC9, for one, grows to three bytes.
  out.reserve(text.size());
  for (const char byte : text) {
    appendUtf8(out, codePage437Character(static_cast<unsigned char>(byte)));
  }
  return out;
}

Text codePage437FromUtf8(std::string_view text) {
  Text out;
  out.reserve(text.size());
  while (!text.empty()) {
    const Decoded decoded = decodeUtf8(text);
    if (decoded.length == 0) {
      out.push_back('?');
      text.remove_prefix(1);
      continue;
    }
    const int byte = codePage437ByteOf(decoded.character);
    out.push_back(byte < 0 ? '?' : static_cast<char>(byte));
    text.remove_prefix(decoded.length);
  }
  return out;
}

bool isUtf8BeyondAscii(std::string_view text) {
  bool beyondAscii = false;
  while (!text.empty()) {
    const Decoded decoded = decodeUtf8(text);
    if (decoded.length == 0) return false;
    beyondAscii = beyondAscii || decoded.length > 1;
    text.remove_prefix(decoded.length);
  }
  return beyondAscii;
}

}  // namespace vextrel
