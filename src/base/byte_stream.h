// Where the line primitives get their bytes from and send them to: a file of
// the platform layer, or a text in memory for tests. One virtual call per
// buffer, never per byte.
#ifndef VEXTREL_BASE_BYTE_STREAM_H_
#define VEXTREL_BASE_BYTE_STREAM_H_

#include <cstddef>

namespace vextrel {

// A sequence of bytes read front to back. Threads: a source is read by one
// thread at a time, but not always by the same one: the caller log's reader
// may read it on threads of its own, which take turns under a lock of the
// reader's and never call readSome at once. A source needs no lock of its
// own then, but must keep nothing in thread-local state. readSome may throw
// a Failure; the reader hands it to the thread that reads the lines.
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
