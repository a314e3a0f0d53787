#include "text/line_rules.h"

#include <cstring>

#include "base/failure.h"
#include "base/failure_messages.h"
#include "text/text.h"

namespace vextrel {

FileBytes readFileBytes(ByteSource& source, char* buffer,
                        std::size_t capacity) {
  FileBytes got{source.readSome(buffer, capacity), false};
  const auto* mark =
      static_cast<const char*>(std::memchr(buffer, kEndOfFileMark, got.size));
  if (mark != nullptr) got = {static_cast<std::size_t>(mark - buffer), true};
  return got;
}

bool takeLineByte(char byte, std::string& line, const Where& where) {
  if (byte == 0) return false;
  const bool afterDataLineFeed = !line.empty() && line.back() == kLineFeed;
  if (byte == kCarriageReturn && !afterDataLineFeed) return true;
  line.push_back(byte);
  if (line.size() >= static_cast<std::size_t>(kMaxTextLength)) {
    fail(msg::kIllegalFunctionCall, where);
  }
  return false;
}

}  // namespace vextrel
