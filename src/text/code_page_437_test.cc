/*
 * Checks the conversions against fixed examples and by a round trip through both directions. The
 * tables cover the glyphs of control bytes, characters that the code page lacks and the ways in
 * which UTF-8 can be broken. Expected texts with characters beyond ASCII stand as UTF-8 in the
 * source, while code page bytes are written as escapes.
 */
#include "text/code_page_437.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vextrel {
namespace {

using namespace std::string_literals;

TEST(CodePage437Test, EachByteShowsThePcsCharacter) {
  struct Case {
    unsigned char byte;
    char32_t character;
  };
  const std::vector<Case> cases = {
      {0x00, U'\u0000'}, {0x01, U'\u263A'}, {0x0D, U'\u266A'},
      {0x1B, U'\u2190'}, {0x1F, U'\u25BC'}, {0x20, U' '},
      {0x41, U'A'},      {0x7E, U'~'},      {0x7F, U'\u2302'},
      {0x80, U'\u00C7'}, {0x82, U'\u00E9'}, {0x9E, U'\u20A7'},
      {0xB0, U'\u2591'}, {0xC4, U'\u2500'}, {0xC9, U'\u2554'},
      {0xCD, U'\u2550'}, {0xDB, U'\u2588'}, {0xE1, U'\u00DF'},
      {0xE3, U'\u03C0'}, {0xF9, U'\u2219'}, {0xFA, U'\u00B7'},
      {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
  };
  for (const Case& c : cases) {
    // As an int the byte is printed as a number; as an unsigned char it would come out as a raw
    // character.
    EXPECT_EQ(codePage437Character(c.byte), c.character) << int{c.byte};
  }
}

TEST(CodePage437Test, EveryByteRoundTripsThroughUtf8) {
  std::string all;
  // The counter is an int because an unsigned char would never reach 256. Zero is left to the last
  // check below.
  for (int byte = 1; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
  const std::string utf8 = utf8FromCodePage437(all);
  EXPECT_TRUE(isUtf8BeyondAscii(utf8));
  // Holds only while no two bytes share a character in the table.
  EXPECT_EQ(codePage437FromUtf8(utf8), all);
  // The s suffix keeps the zero byte; as a plain literal the text would end before it and be
  // empty.
  EXPECT_EQ(codePage437FromUtf8(utf8FromCodePage437("\0"s)), "\0"s);
}

TEST(CodePage437Test, Utf8OfCodePage437Texts) {
  struct Case {
    std::string codePage437;
    std::string utf8;
  };
  // CR and LF come out as glyphs too, so the result has no line ends left.
  const std::vector<Case> cases = {
      {"", ""},
      {"Caf\x82 M\x94rk\x94", "Café Mörkö"},
      {"\xC9\xCD\xBB", "╔═╗"},
      {"\x01\x7F", "☺⌂"},
      {"\x1B[0m\r\n", "←[0m♪◙"},
      {"\xFE\xFF", "■\u00A0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utf8FromCodePage437(c.codePage437), c.utf8) << c.utf8;
  }
}

TEST(CodePage437Test, Utf8TakenIntoCodePage437) {
  struct Case {
    std::string utf8;
    std::string codePage437;
  };
  const std::vector<Case> cases = {
      {"Plain Board", "Plain Board"},
      {"Café Mörkö", "Caf\x82 M\x94rk\x94"},
      {"╔═╗ ░▒▓", "\xC9\xCD\xBB \xB0\xB1\xB2"},
      {"☺ ⌂", "\x01 \x7F"},
      {"\t\x1B\x7F", "\t\x1B\x7F"},                   // controls stay controls
      {"Zoë € Łódź 日本", "Zo\x89 ? ?\xA2\x64? ??"},  // \x64 is "d"
      {"emoji 😀", "emoji ?"},
      // Not well formed: each such byte becomes "?".
      {"\x82", "?"},
      {"Caf\xE9", "Caf?"},
      {"\xC0\xAF", "??"},            // overlong "/"
      {"\xED\xA0\x80", "???"},       // a surrogate
      {"\xF4\x90\x80\x80", "????"},  // beyond U+10FFFF
      {"\xE2\x95", "??"},            // cut short
      {"\xE2\x95\x41", "??A"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(codePage437FromUtf8(c.utf8), c.codePage437) << c.utf8;
  }
}

TEST(CodePage437Test, TellsUtf8BeyondAsciiFromOtherTexts) {
  struct Case {
    std::string text;
    bool utf8BeyondAscii;
  };
  // C9 CD BB fails although 0xC9 may begin a sequence of two bytes, because 0xCD is no
  // continuation byte. In "Caf\x82" the last byte is a continuation byte with no lead before it.
  const std::vector<Case> cases = {
      {"", false},
      {"Plain Board", false},
      {"Café", true},
      {"😀", true},
      {"Caf\x82", false},       // already code page 437
      {"\xC9\xCD\xBB", false},  // box drawing in code page 437
      {"Café \x82", false},     // mixed: not UTF-8 as a whole
      {"\xC0\xAF", false},
      {"\xED\xA0\x80", false},
      {"\xE2\x95", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isUtf8BeyondAscii(c.text), c.utf8BeyondAscii) << c.text;
  }
}

}  // namespace
}  // namespace vextrel
