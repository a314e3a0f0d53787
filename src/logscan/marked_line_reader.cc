/*
 * Moves a reader through a file one marked buffer at a time. fill() takes the next buffer from the
 * threads that read ahead, or reads and marks it here, and sets position_, limit_ and nextZero_
 * for it. Passing over lines moves position_ by the marks alone, while a line they cannot settle
 * is gathered byte by byte, across buffers if need be.
 */
#include "logscan/marked_line_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/failure.h"
#include "base/failure_messages.h"
#include "logscan/read_ahead.h"
#include "text/line_rules.h"

namespace vextrel {

namespace {

// The first `byte` of the `length` bytes from `begin`, or nullptr.
const char* findByte(const char* begin, std::size_t length, char byte) {
  return static_cast<const char*>(std::memchr(begin, byte, length));
}

}  // namespace

// The buffer holds at least one byte, since fill() takes an empty read for the end of the file.
// When the host offers no threads, readAhead_ stays null and the source is read in line.
MarkedLineReader::MarkedLineReader(ByteSource& source, std::size_t bufferSize,
                                   Reading reading, Markers markers)
    : source_(source),
      markers_(std::move(markers)),
      buffer_(std::max<std::size_t>(bufferSize, 1)) {
  if (reading == Reading::kAhead) {
    const int threads = ReadAhead::threadsForHost();
    if (threads > 0) {
      readAhead_ = ReadAhead::start(source_, buffer_.bytes.size(),
                                    markers_.stops, threads, markers_.places);
    }
  }
}

// Defined here because ReadAhead is only declared in the header, and unique_ptr needs the whole
// type to delete it.
MarkedLineReader::~MarkedLineReader() = default;

int MarkedLineReader::readingThreads() const {
  return readAhead_ ? readAhead_->threads() : 0;
}

bool MarkedLineReader::fill() {
  // A buffer may hold nothing but the LF of the line end before it, which leaves no byte to read,
  // so the loop goes on to the next.
  while (!ended_) {
    position_ = 0;
    if (readAhead_) {
      readAhead_->next(buffer_);
    } else {
      readIntoBufferToMark(source_, buffer_);
      markBuffer(passing_ ? markers_.stops : BufferMarker(), buffer_);
    }
    limit_ = buffer_.size;
    // This only prevents another refill: bytes read before a Ctrl-Z are still handed out.
    if (limit_ == 0 || buffer_.endMark) ended_ = true;
    if (lineFeedPending_ && limit_ > 0) {
      lineFeedPending_ = false;
      if (buffer_.bytes[0] == kLineFeed) position_ = 1;
    }
    if (position_ < limit_) {
      // The byte a line feed skips is not zero.
      nextZero_ = buffer_.firstZero;
      return true;
    }
  }
  // Equal positions keep endOfFile() true on later calls.
  position_ = 0;
  limit_ = 0;
  return false;
}

void MarkedLineReader::markPlaces() {
  vextrel::markPlaces(markers_.places, buffer_);
  if (readAhead_) readAhead_->markPlacesAhead();
}

void MarkedLineReader::findNextZero() {
  const char* zero =
      findByte(buffer_.bytes.data() + position_, limit_ - position_, 0);
  nextZero_ =
      zero ? static_cast<std::size_t>(zero - buffer_.bytes.data()) : limit_;
}

void MarkedLineReader::endPassing() {
  passing_ = false;
  if (readAhead_) readAhead_->leaveStopsUnmarked();
}

bool MarkedLineReader::passLinesBeforeStop() {
  if (!passing_) return false;
  const std::size_t plainEnd = std::min(buffer_.plainEnd, limit_);
  if (position_ >= plainEnd) return false;
  // With "ab\r\ncd\r\nxe\r\n" and a stop at 8, the last CR before it is at 6, so position_ becomes
  // 7 and, past the LF, 8. A stop in the first line has no CR before it, and nothing is passed.
  const std::size_t stop = nextStop(position_, plainEnd);
  const std::size_t lineEnd = buffer_.lineEnds.last(position_, stop);
  if (lineEnd == stop) return false;
  position_ = lineEnd + 1;
  skipLineFeed();
  return true;
}

std::string_view MarkedLineReader::readLineByteByByte(const Where& where) {
  if (endOfFile()) fail(msg::kInputPastEnd, where);
  line_.clear();
  // The bytes are copied to line_ because a refill replaces those in the buffer. A last line
  // without a CR ends when fill() finds no more.
  while (position_ < limit_ || fill()) {
    if (takeLineByte(buffer_.bytes[position_++], line_, where)) {
      skipLineFeed();
      break;
    }
  }
  return line_;
}

}  // namespace vextrel
