// Writing a text file: texts as they are, lines ended by CR LF, nothing added.
#ifndef VEXTREL_TEXT_LINE_WRITER_H_
#define VEXTREL_TEXT_LINE_WRITER_H_

#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

#include "base/byte_stream.h"

namespace vextrel {

class LineWriter {
 public:
  // The buffer size a run uses for its output files.
  static constexpr std::size_t kDefaultBufferSize = 64 * 1024;

  // Writes to `sink` through a buffer of `bufferSize` bytes.
  explicit LineWriter(ByteSink& sink,
                      std::size_t bufferSize = kDefaultBufferSize);

  // Appends the bytes of `text` unchanged. Inline where they fit the
  // buffer: a bulletin writes its lines in many small pieces.
  void writeText(std::string_view text) {
    if (text.empty()) return;
    if (text.size() <= buffer_.size() - used_ && text.size() < buffer_.size()) {
      std::memcpy(buffer_.data() + used_, text.data(), text.size());
      used_ += text.size();
      return;
    }
    writeTextPastBuffer(text);
  }

  // Appends the bytes of `text`, then CR LF.
  void writeLine(std::string_view text);

  // Hands every buffered byte to the sink.
  void flush();

 private:
  // Appends `text`, which does not fit the room left in the buffer.
  void writeTextPastBuffer(std::string_view text);

  ByteSink& sink_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
};

}  // namespace vextrel

#endif  // VEXTREL_TEXT_LINE_WRITER_H_
