// Byte streams in memory, to feed the line primitives without files.
#ifndef VEXTREL_TESTS_SUPPORT_MEMORY_STREAMS_H_
#define VEXTREL_TESTS_SUPPORT_MEMORY_STREAMS_H_

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/byte_stream.h"
#include "base/failure.h"
#include "base/failure_messages.h"

namespace vextrel::testing {

// Gives the bytes of a text, at most `chunk` of them per read.
class StringSource : public ByteSource {
 public:
  explicit StringSource(std::string bytes, std::size_t chunk = 1 << 20)
      : bytes_(std::move(bytes)), chunk_(chunk) {}
  std::size_t readSome(char* buffer, std::size_t size) override {
    const std::size_t n = std::min({size, chunk_, bytes_.size() - position_});
    std::copy_n(bytes_.data() + position_, n, buffer);
    position_ += n;
    return n;
  }

 private:
  std::string bytes_;
  std::size_t chunk_;
  std::size_t position_ = 0;
};

// Gives the bytes of a text front to back or at any offset, on several
// threads at once, at most `chunk` of them per read, as a file on disk does.
// A read that would take the byte at `failAt` fails instead, as a bad
// sector makes it, with "Device I/O error".
class OffsetSource : public ByteSource, public PositionalSource {
 public:
  static constexpr std::size_t kNoFailure = std::string::npos;

  explicit OffsetSource(std::string bytes, std::size_t chunk = 1 << 20,
                        std::size_t failAt = kNoFailure)
      : bytes_(std::move(bytes)), chunk_(chunk), failAt_(failAt) {}

  std::size_t readSome(char* buffer, std::size_t size) override {
    const std::size_t got = readAt(position_, buffer, size);
    position_ += got;
    return got;
  }

  PositionalSource* positional() override { return this; }

  std::size_t readAt(std::uint64_t offset, char* buffer,
                     std::size_t size) override {
    const std::size_t from = std::min<std::uint64_t>(offset, bytes_.size());
    const std::size_t n = std::min({size, chunk_, bytes_.size() - from});
    if (failAt_ >= from && failAt_ < from + n) {
      fail(msg::kDeviceIoError, Where::current());
    }
    std::copy_n(bytes_.data() + from, n, buffer);
    return n;
  }

 private:
  const std::string bytes_;
  const std::size_t chunk_;
  const std::size_t failAt_;
  std::size_t position_ = 0;  // where readSome reads next
};

// The bytes of `source` read front to back only, as those of a pipe are.
class FrontToBack : public ByteSource {
 public:
  explicit FrontToBack(ByteSource& source) : source_(source) {}
  std::size_t readSome(char* buffer, std::size_t size) override {
    return source_.readSome(buffer, size);
  }

 private:
  ByteSource& source_;
};

// Collects the bytes written to it.
class StringSink : public ByteSink {
 public:
  void writeAll(const char* data, std::size_t size) override {
    bytes_.append(data, size);
  }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace vextrel::testing

#endif  // VEXTREL_TESTS_SUPPORT_MEMORY_STREAMS_H_
