// Where the line primitives get their bytes from and send them to: a file of
// the platform layer, or a text in memory for tests. One virtual call per
// buffer, never per byte.
#ifndef VEXTREL_BASE_BYTE_STREAM_H_
#define VEXTREL_BASE_BYTE_STREAM_H_

#include <cstddef>
#include <cstdint>

namespace vextrel {

class PositionalSource;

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
  // The same bytes read at any offset, where the source can give them so
  // (a file on disk, not a pipe); null where it cannot. A reader uses
  // either this or readSome, never both.
  virtual PositionalSource* positional() { return nullptr; }
};

// Bytes read at any offset, on several threads at once: the caller log's
// threads that read ahead each read their own buffer so, without taking
// turns. readAt must be safe to call from several threads at once and keep
// nothing in thread-local state; it may throw a Failure, which the reader
// hands to the thread that reads the lines.
class PositionalSource {
 public:
  // Fills up to `size` bytes of `buffer` with the bytes from `offset` on;
  // returns how many, 0 at the end.
  virtual std::size_t readAt(std::uint64_t offset, char* buffer,
                             std::size_t size) = 0;

 protected:
  ~PositionalSource() = default;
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
