// Reading a source on a thread of its own, one buffer ahead of its reader,
// so that the host copies and marks the next bytes of a file while the
// reader works through the last ones.
#ifndef VEXTREL_TEXT_READ_AHEAD_H_
#define VEXTREL_TEXT_READ_AHEAD_H_

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "text/byte_stream.h"
#include "text/marked_buffer.h"

namespace vextrel {

class ReadAhead {
 public:
  // Starts reading `source` into buffers of `bufferSize` bytes marked with
  // `marker`; null when the host cannot start a thread, and the source is
  // then read in line.
  static std::unique_ptr<ReadAhead> start(ByteSource& source,
                                          std::size_t bufferSize,
                                          BufferMarker marker);

  // Stops the thread, which never reads again once it is told to.
  ~ReadAhead();

  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // Swaps `buffer`, whose bytes the caller is done with, for the next
  // buffer: fillMarkedBuffer of the source, as if called here. A failure of
  // the source is thrown here, where the caller reaches it. The source is
  // never asked again after it gave 0 bytes, failed, or gave a Ctrl-Z.
  void next(MarkedBuffer& buffer);

 private:
  ReadAhead(ByteSource& source, std::size_t bufferSize, BufferMarker marker);

  // The thread: fills the spare buffer each time the reader took it.
  void run();

  ByteSource& source_;
  const BufferMarker marker_;
  MarkedBuffer spare_;
  std::mutex mutex_;
  std::condition_variable changed_;
  // Set by the thread when spare_ holds the next bytes, cleared by next().
  bool filled_ = false;
  std::exception_ptr failure_;
  // The filled buffer is the last the source gives.
  bool last_ = false;
  // next() handed out the last buffer.
  bool drained_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace vextrel

#endif  // VEXTREL_TEXT_READ_AHEAD_H_
