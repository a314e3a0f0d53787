// The rules of a text file's lines that every line reader follows: a line
// ends at CR, and an LF right after that CR belongs to the line end; an LF on
// its own is data, and so is a CR right after such an LF; zero bytes are
// dropped; the first Ctrl-Z is the end of the file.
#ifndef VEXTREL_TEXT_LINE_RULES_H_
#define VEXTREL_TEXT_LINE_RULES_H_

#include <cstddef>
#include <string>

#include "base/byte_stream.h"
#include "base/where.h"
#include "text/text.h"

namespace vextrel {

inline constexpr char kCarriageReturn = '\r';
inline constexpr char kLineFeed = '\n';
// The byte that ends a text file (Ctrl-Z).
inline constexpr char kEndOfFileMark = 26;

// What one read of a file gave.
struct FileBytes {
  std::size_t size = 0;  // the bytes before a Ctrl-Z; 0 at the end
  bool endMark = false;  // a Ctrl-Z ended them, so the file ends there
};

// Reads up to `capacity` bytes of `source` into `buffer`.
FileBytes readFileBytes(ByteSource& source, char* buffer, std::size_t capacity);

// Ends the run for a line of kMaxTextLength bytes: "Illegal function call",
// reported at `where`.
[[noreturn]] void failLineTooLong(const Where& where);

// Takes `byte`, the next byte of the line being read into `line`: true when
// it is the CR that ends the line, which `line` does not get. A zero byte is
// dropped; a line of kMaxTextLength bytes ends the run (failLineTooLong).
// Inline: a reader calls it for each byte of a line it copies.
inline bool takeLineByte(char byte, std::string& line, const Where& where) {
  if (byte == 0) return false;
  const bool afterDataLineFeed = !line.empty() && line.back() == kLineFeed;
  if (byte == kCarriageReturn && !afterDataLineFeed) return true;
  line.push_back(byte);
  if (line.size() >= static_cast<std::size_t>(kMaxTextLength)) {
    failLineTooLong(where);
  }
  return false;
}

}  // namespace vextrel

#endif  // VEXTREL_TEXT_LINE_RULES_H_
