// Where the line primitives get their bytes from and send them to: a file of
// the platform layer, or a text in memory for tests. One virtual call per
// buffer, never per byte.
#ifndef VEXTREL_BASE_BYTE_STREAM_H_
#define VEXTREL_BASE_BYTE_STREAM_H_

#include <cstddef>

namespace vextrel {

// A sequence of bytes read front to back.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Fills up to `size` bytes of `buffer`; returns how many, 0 at the end.
  virtual std::size_t readSome(char* buffer, std::size_t size) = 0;
};

// A sequence of bytes written front to back.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Writes all `size` bytes of `data`.
  virtual void writeAll(const char* data, std::size_t size) = 0;
};

}  // namespace vextrel

#endif  // VEXTREL_BASE_BYTE_STREAM_H_
