#include "text/line_rules.h"

#include <cstring>

#include "base/failure.h"
#include "base/failure_messages.h"

namespace vextrel {

FileBytes readFileBytes(ByteSource& source, char* buffer,
                        std::size_t capacity) {
  FileBytes got{source.readSome(buffer, capacity), false};
  // A buffer of no room may have no address, which no search may be given.
  if (got.size == 0) return got;
  const auto* mark =
      static_cast<const char*>(std::memchr(buffer, kEndOfFileMark, got.size));
  if (mark != nullptr) got = {static_cast<std::size_t>(mark - buffer), true};
  return got;
}

void failLineTooLong(const Where& where) {
  fail(msg::kIllegalFunctionCall, where);
}

}  // namespace vextrel
