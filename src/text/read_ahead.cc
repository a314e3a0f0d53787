#include "text/read_ahead.h"

#include <system_error>
#include <utility>

namespace vextrel {

std::unique_ptr<ReadAhead> ReadAhead::start(ByteSource& source,
                                            std::size_t bufferSize,
                                            BufferMarker marker) {
  std::unique_ptr<ReadAhead> readAhead(
      new ReadAhead(source, bufferSize, std::move(marker)));
  try {
    readAhead->thread_ = std::thread(&ReadAhead::run, readAhead.get());
  } catch (const std::system_error&) {
    return nullptr;
  }
  return readAhead;
}

ReadAhead::ReadAhead(ByteSource& source, std::size_t bufferSize,
                     BufferMarker marker)
    : source_(source), marker_(std::move(marker)), spare_(bufferSize) {}

ReadAhead::~ReadAhead() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void ReadAhead::next(MarkedBuffer& buffer) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (drained_) {
    buffer.size = 0;
    buffer.endMark = false;
    return;
  }
  changed_.wait(lock, [this] { return filled_; });
  std::swap(buffer, spare_);
  filled_ = false;
  drained_ = last_;
  const std::exception_ptr failure = std::exchange(failure_, nullptr);
  lock.unlock();
  changed_.notify_all();
  if (failure) std::rethrow_exception(failure);
}

void ReadAhead::run() {
  for (;;) {
    std::exception_ptr failure;
    try {
      fillMarkedBuffer(source_, marker_, spare_);
    } catch (...) {
      failure = std::current_exception();
    }
    const bool last = failure || spare_.size == 0 || spare_.endMark;
    std::unique_lock<std::mutex> lock(mutex_);
    filled_ = true;
    failure_ = failure;
    last_ = last;
    changed_.notify_all();
    if (last) return;
    changed_.wait(lock, [this] { return !filled_ || stopping_; });
    if (stopping_) return;
  }
}

}  // namespace vextrel
