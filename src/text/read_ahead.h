// Reading a source ahead of its reader on threads of their own: one thread
// reads the next buffers of a file while another marks them, or one thread
// does both, and the reader works through the buffers that are ready.
#ifndef VEXTREL_TEXT_READ_AHEAD_H_
#define VEXTREL_TEXT_READ_AHEAD_H_

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "text/byte_stream.h"
#include "text/marked_buffer.h"

namespace vextrel {

class ReadAhead {
 public:
  // How many threads read ahead on this host: two with three CPUs or more,
  // one with two, none with one, as threads that take turns on a CPU with
  // the reader only slow it down.
  static int threadsForHost();

  // Starts `threads` threads (1 or 2) reading `source` into buffers of
  // `bufferSize` bytes marked with `marker`; null when the host cannot
  // start them, and the source is then read in line.
  static std::unique_ptr<ReadAhead> start(ByteSource& source,
                                          std::size_t bufferSize,
                                          BufferMarker marker, int threads);

  // Stops the threads, which never read again once they are told to.
  ~ReadAhead();

  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // Swaps `buffer`, whose bytes the caller is done with, for the next
  // buffer: readIntoBuffer and markBuffer of the source, as if called here.
  // A failure of the source is thrown here, where the caller reaches it.
  // The source is never asked again after it gave 0 bytes, failed, or gave
  // a Ctrl-Z.
  void next(MarkedBuffer& buffer);

 private:
  // A buffer on its way from the source to the reader.
  struct Piece {
    MarkedBuffer buffer;
    std::exception_ptr failure;
    bool last = false;  // the source gives no more after it
  };

  ReadAhead(ByteSource& source, std::size_t bufferSize, BufferMarker marker);

  // The reading thread: fills free buffers from the source, and marks them
  // too when `marks` is set.
  void read(bool marks);

  // The marking thread: marks the buffers read.
  void mark();

  // Marks `piece` for the reader, unless reading it failed; a failure to
  // mark it ends the source there.
  void markPiece(Piece& piece);

  ByteSource& source_;
  const BufferMarker marker_;
  std::mutex mutex_;
  std::condition_variable changed_;
  // Buffers move from free_ to read_ to ready_, and through next() back to
  // free_.
  std::deque<MarkedBuffer> free_;
  std::deque<Piece> read_;
  std::deque<Piece> ready_;
  // next() handed out the last buffer.
  bool drained_ = false;
  bool stopping_ = false;
  std::thread readingThread_;
  std::thread markingThread_;
};

}  // namespace vextrel

#endif  // VEXTREL_TEXT_READ_AHEAD_H_
