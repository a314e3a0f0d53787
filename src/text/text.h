// Text primitives. Texts are byte strings in code page 437 of at most
// kMaxTextLength bytes; positions count from 1; nothing is ever converted.
// An argument a primitive rejects ends the run with "Illegal function call",
// reported at the caller's site.
#ifndef VEXTREL_TEXT_TEXT_H_
#define VEXTREL_TEXT_TEXT_H_

#include <string>
#include <string_view>

#include "base/where.h"

namespace vextrel {

using Text = std::string;

// The longest text the system can hold.
inline constexpr long kMaxTextLength = 32767;

// 1-based position of the first `needle` in `haystack`; 0 when absent, and
// always 0 in an empty haystack.
long findText(std::string_view haystack, std::string_view needle);

// The first `count` bytes of `text` (all of it when shorter).
Text leftText(std::string_view text, long count,
              const Where& where = Where::current());

// The last `count` bytes of `text` (all of it when shorter).
Text rightText(std::string_view text, long count,
               const Where& where = Where::current());

// `count` blanks.
Text spaces(long count, const Where& where = Where::current());

// `count` copies of the first byte of `character`.
Text repeatChar(long count, std::string_view character,
                const Where& where = Where::current());

// `byte` made lower case when it is a letter A to Z, else kept.
inline char lowerByte(char byte) {
  // Without a branch: names mix the cases too freely to predict one.
  const unsigned char value = static_cast<unsigned char>(byte);
  const bool capital = static_cast<unsigned char>(value - 'A') < 26;
  return static_cast<char>(value + (capital ? 32 : 0));
}

// `text` with the letters A to Z made lower case; every other byte kept.
Text lowerText(std::string_view text);

// `text` without the blanks (byte 32 only) at its start.
Text trimLeading(std::string_view text);

// `first` followed by `second`; longer than kMaxTextLength is rejected.
Text joinText(std::string_view first, std::string_view second,
              const Where& where = Where::current());

}  // namespace vextrel

#endif  // VEXTREL_TEXT_TEXT_H_
