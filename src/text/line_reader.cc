/*
 * Cuts a byte source into lines, copying byte by byte from a buffer that fill() reloads.
 * takeLineByte decides what each byte does to the line.
 */
#include "text/line_reader.h"

#include <algorithm>

#include "base/failure.h"
#include "base/failure_messages.h"
#include "text/line_rules.h"

namespace vextrel {

LineReader::LineReader(ByteSource& source, std::size_t bufferSize)
    : source_(source), buffer_(std::max<std::size_t>(bufferSize, 1)) {}

bool LineReader::fill() {
  while (!ended_) {
    const FileBytes got =
        readFileBytes(source_, buffer_.data(), buffer_.size());
    // A Ctrl-Z may follow bytes still to be served, so ended_ stops further reads, not this
    // buffer.
    ended_ = got.size == 0 || got.endMark;
    position_ = 0;
    limit_ = got.size;
    if (lineFeedPending_ && limit_ > 0) {
      // When that LF is all the buffer holds, the loop reads again.
      lineFeedPending_ = false;
      if (buffer_[0] == kLineFeed) position_ = 1;
    }
    if (position_ < limit_) return true;
  }
  position_ = 0;
  limit_ = 0;
  return false;
}

std::string_view LineReader::readLine(const Where& where) {
  if (endOfFile()) fail(msg::kInputPastEnd, where);
  line_.clear();
  while (position_ < limit_ || fill()) {
    if (takeLineByte(buffer_[position_++], line_, where)) {
      if (position_ == limit_) {
        // The next byte is not loaded yet, so fill() settles it.
        lineFeedPending_ = true;
      } else if (buffer_[position_] == kLineFeed) {
        ++position_;
      }
      break;
    }
  }
  return line_;
}

}  // namespace vextrel
