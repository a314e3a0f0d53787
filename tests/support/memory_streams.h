// Byte streams in memory, to feed the line primitives without files.
#ifndef VEXTREL_TESTS_SUPPORT_MEMORY_STREAMS_H_
#define VEXTREL_TESTS_SUPPORT_MEMORY_STREAMS_H_

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "base/byte_stream.h"

namespace vextrel::testing {

// Gives the bytes of a text, at most `chunk` of them per read.
class StringSource : public ByteSource {
 public:
  explicit StringSource(std::string bytes, std::size_t chunk = 1 << 20)
      : bytes_(std::move(bytes)), chunk_(chunk) {}
  std::size_t readSome(char* buffer, std::size_t size) override {
    const std::size_t n = std::min({size, chunk_, bytes_.size() - position_});
    std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    return n;
  }

 private:
  std::string bytes_;
  std::size_t chunk_;
  std::size_t position_ = 0;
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
