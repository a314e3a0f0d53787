// Reading a text file line by line. A line ends at CR, and an LF right after
// that CR belongs to the line end; an LF on its own is data, and so is a CR
// right after such an LF; zero bytes are dropped; the first Ctrl-Z is the end
// of the file.
#ifndef VEXTREL_TEXT_LINE_READER_H_
#define VEXTREL_TEXT_LINE_READER_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/byte_stream.h"
#include "text/text.h"

namespace vextrel {

class LineReader {
 public:
  // The buffer size a run uses for its input files.
  static constexpr std::size_t kDefaultBufferSize = 256 * 1024;

  // Reads from `source` through a buffer of `bufferSize` bytes.
  explicit LineReader(ByteSource& source,
                      std::size_t bufferSize = kDefaultBufferSize);

  // True when no byte is left before the end of the file or a Ctrl-Z.
  bool endOfFile();

  // The next line without its line end, valid until the next call. At the
  // end already: "Input past end of file"; a line of kMaxTextLength bytes or
  // more: "Illegal function call".
  std::string_view readLine(const Where& where = Where::current());

 private:
  // Makes at least one byte available; false at the end of the source.
  bool fill();

  // Moves on to the next CR or the end of the buffer, dropping zero bytes;
  // returns where it stopped.
  std::size_t scanToCarriageReturn();

  // Moves the kept bytes of the buffer before `end` into line_.
  void keepRun(std::size_t end);

  // The last byte kept of the line so far, or -1 when there is none.
  int lastKeptByte(std::size_t end) const;

  // The whole line, whose last kept bytes end at `end` in the buffer.
  std::string_view finishLine(std::size_t end);

  // Consumes the LF that may follow a line-ending CR; `line` is moved to
  // line_ when the buffer must be refilled for that.
  void skipLineFeed(std::string_view& line);

  ByteSource& source_;
  std::vector<char> buffer_;
  std::size_t position_ = 0;
  std::size_t limit_ = 0;
  bool ended_ = false;
  // The line being read: line_ holds its start when copied_, and the
  // buffer holds its kept bytes from runStart_ on.
  std::string line_;
  bool copied_ = false;
  std::size_t runStart_ = 0;
};

}  // namespace vextrel

#endif  // VEXTREL_TEXT_LINE_READER_H_
