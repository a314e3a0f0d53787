#include "text/line_reader.h"

#include <algorithm>
#include <cstring>

#include "run/failure.h"
#include "run/failure_messages.h"

namespace vextrel {

namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kEndOfFileMark = 26;

// The first `byte` of the `length` bytes from `begin`, or nullptr.
const char* findByte(const char* begin, std::size_t length, char byte) {
  return static_cast<const char*>(std::memchr(begin, byte, length));
}

// Ends the run when the line so far is too long for a text.
void checkLength(std::size_t length, const Where& where) {
  if (length >= static_cast<std::size_t>(kMaxTextLength)) {
    fail(msg::kIllegalFunctionCall, where);
  }
}

}  // namespace

LineReader::LineReader(ByteSource& source, std::size_t bufferSize)
    : source_(source), buffer_(std::max<std::size_t>(bufferSize, 1)) {}

bool LineReader::fill() {
  position_ = 0;
  limit_ = 0;
  if (ended_) return false;
  limit_ = source_.readSome(buffer_.data(), buffer_.size());
  if (limit_ == 0) {
    ended_ = true;
    return false;
  }
  if (const char* mark = findByte(buffer_.data(), limit_, kEndOfFileMark)) {
    limit_ = static_cast<std::size_t>(mark - buffer_.data());
    ended_ = true;
  }
  return limit_ > 0;
}

bool LineReader::endOfFile() { return position_ == limit_ && !fill(); }

std::string_view LineReader::readLine(const Where& where) {
  if (endOfFile()) fail(msg::kInputPastEnd, where);
  line_.clear();
  copied_ = false;
  runStart_ = position_;
  for (;;) {
    if (position_ == limit_) {
      keepRun(position_);
      checkLength(line_.size(), where);
      if (!fill()) return line_;
      runStart_ = 0;
    }
    const std::size_t stop = scanToCarriageReturn();
    checkLength(line_.size() + (stop - runStart_), where);
    if (stop == limit_) continue;
    ++position_;
    if (lastKeptByte(stop) == kLineFeed) continue;  // a CR that is data
    std::string_view line = finishLine(stop);
    skipLineFeed(line);
    return line;
  }
}

std::size_t LineReader::scanToCarriageReturn() {
  const char* data = buffer_.data();
  const char* carriageReturn =
      findByte(data + position_, limit_ - position_, kCarriageReturn);
  const std::size_t stop =
      carriageReturn ? static_cast<std::size_t>(carriageReturn - data) : limit_;
  while (const char* zero = findByte(data + position_, stop - position_, 0)) {
    const std::size_t at = static_cast<std::size_t>(zero - data);
    keepRun(at);
    runStart_ = at + 1;
    position_ = at + 1;
  }
  position_ = stop;
  return stop;
}

void LineReader::keepRun(std::size_t end) {
  line_.append(buffer_.data() + runStart_, end - runStart_);
  runStart_ = end;
  copied_ = true;
}

int LineReader::lastKeptByte(std::size_t end) const {
  if (end > runStart_) return static_cast<unsigned char>(buffer_[end - 1]);
  if (!line_.empty()) return static_cast<unsigned char>(line_.back());
  return -1;
}

std::string_view LineReader::finishLine(std::size_t end) {
  if (!copied_) return {buffer_.data() + runStart_, end - runStart_};
  keepRun(end);
  return line_;
}

void LineReader::skipLineFeed(std::string_view& line) {
  if (position_ == limit_) {
    if (!copied_) {
      line_.assign(line);
      copied_ = true;
      line = line_;
    }
    if (!fill()) return;
  }
  if (buffer_[position_] == kLineFeed) ++position_;
}

}  // namespace vextrel
