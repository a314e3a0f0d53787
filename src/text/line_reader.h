// Reading a text file line by line, by the rules of text/line_rules.h: the
// reader of the settings file.
#ifndef VEXTREL_TEXT_LINE_READER_H_
#define VEXTREL_TEXT_LINE_READER_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/byte_stream.h"
#include "base/where.h"

namespace vextrel {

class LineReader {
 public:
  // The buffer size a run uses for a file read this way.
  static constexpr std::size_t kDefaultBufferSize = 4096;

  // Reads from `source` through a buffer of `bufferSize` bytes.
  explicit LineReader(ByteSource& source,
                      std::size_t bufferSize = kDefaultBufferSize);

  // True when no byte is left before the end of the file or a Ctrl-Z.
  bool endOfFile() { return position_ == limit_ && !fill(); }

  // The next line without its line end, valid until the next call. At the
  // end already: "Input past end of file"; a line of kMaxTextLength bytes or
  // more: "Illegal function call".
  std::string_view readLine(const Where& where = Where::current());

 private:
  // Refills the buffer once it is used up, at least one byte; false at the
  // end of the file.
  bool fill();

  ByteSource& source_;
  std::vector<char> buffer_;
  std::size_t position_ = 0;
  std::size_t limit_ = 0;
  bool ended_ = false;
  // The last line ended at the buffer's end with a CR: an LF that starts
  // the next buffer still belongs to that line end.
  bool lineFeedPending_ = false;
  std::string line_;
};

}  // namespace vextrel

#endif  // VEXTREL_TEXT_LINE_READER_H_
