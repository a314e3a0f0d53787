/*
 * Gathers small texts in a buffer and hands them to the sink in larger pieces. Bytes still
 * buffered are lost unless flush() is called last.
 */
#include "text/line_writer.h"

#include <algorithm>
#include <cstring>

namespace vextrel {

LineWriter::LineWriter(ByteSink& sink, std::size_t bufferSize)
    : sink_(sink), buffer_(std::max<std::size_t>(bufferSize, 1)) {}

void LineWriter::writeTextPastBuffer(std::string_view text) {
  // Earlier bytes must go first to keep the order; this also empties the buffer for the copy
  // below.
  flush();
  if (text.size() >= buffer_.size()) {
    sink_.writeAll(text.data(), text.size());
    return;
  }
  std::memcpy(buffer_.data() + used_, text.data(), text.size());
  used_ += text.size();
}

void LineWriter::writeLine(std::string_view text) {
  writeText(text);
  writeText("\r\n");
}

void LineWriter::flush() {
  if (used_ == 0) return;
  sink_.writeAll(buffer_.data(), used_);
  used_ = 0;
}

}  // namespace vextrel
