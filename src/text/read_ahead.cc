#include "text/read_ahead.h"

#include <cstring>
#include <system_error>
#include <utility>

namespace vextrel {

namespace {

constexpr char kEndOfFileMark = 26;

}  // namespace

std::unique_ptr<ReadAhead> ReadAhead::start(ByteSource& source,
                                            std::size_t bufferSize) {
  std::unique_ptr<ReadAhead> readAhead(new ReadAhead(source, bufferSize));
  try {
    readAhead->thread_ = std::thread(&ReadAhead::run, readAhead.get());
  } catch (const std::system_error&) {
    return nullptr;
  }
  return readAhead;
}

ReadAhead::ReadAhead(ByteSource& source, std::size_t bufferSize)
    : source_(source), spare_(bufferSize) {}

ReadAhead::~ReadAhead() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

std::size_t ReadAhead::next(std::vector<char>& buffer) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (drained_) return 0;
  changed_.wait(lock, [this] { return filled_; });
  buffer.swap(spare_);
  filled_ = false;
  drained_ = last_;
  const std::size_t size = filledSize_;
  const std::exception_ptr failure = std::exchange(failure_, nullptr);
  lock.unlock();
  changed_.notify_all();
  if (failure) std::rethrow_exception(failure);
  return size;
}

void ReadAhead::run() {
  for (;;) {
    std::size_t size = 0;
    std::exception_ptr failure;
    try {
      size = source_.readSome(spare_.data(), spare_.size());
    } catch (...) {
      failure = std::current_exception();
    }
    const bool last = failure || size == 0 ||
                      std::memchr(spare_.data(), kEndOfFileMark, size);
    std::unique_lock<std::mutex> lock(mutex_);
    filled_ = true;
    filledSize_ = size;
    failure_ = failure;
    last_ = last;
    changed_.notify_all();
    if (last) return;
    changed_.wait(lock, [this] { return !filled_ || stopping_; });
    if (stopping_) return;
  }
}

}  // namespace vextrel
