/*
 * Loads a buffer from a source and then marks it. readIntoBuffer must run first, since markBuffer
 * looks only at the `size` bytes it left.
 */
#include "text/marked_buffer.h"

#include <cstring>

namespace vextrel {

namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kEndOfFileMark = 26;

}  // namespace

void readIntoBuffer(ByteSource& source, MarkedBuffer& buffer) {
  buffer.size = source.readSome(buffer.bytes.data(), buffer.bytes.size());
  const auto* mark = static_cast<const char*>(
      std::memchr(buffer.bytes.data(), kEndOfFileMark, buffer.size));
  buffer.endMark = mark != nullptr;
  // Leaves out the Ctrl-Z and all that follows it.
  if (mark) buffer.size = static_cast<std::size_t>(mark - buffer.bytes.data());
}

void markBuffer(const BufferMarker& marker, MarkedBuffer& buffer) {
  const auto* zero = static_cast<const char*>(
      std::memchr(buffer.bytes.data(), 0, buffer.size));
  buffer.firstZero =
      zero ? static_cast<std::size_t>(zero - buffer.bytes.data()) : buffer.size;
  buffer.lineEnds.markByte(buffer.read(), kCarriageReturn);
  // Calling an empty std::function would throw, so an unset marker is skipped.
  if (marker) marker(buffer.read(), buffer.marks);
}

}  // namespace vextrel
