#include "text/read_ahead.h"

#include <system_error>
#include <utility>

namespace vextrel {

namespace {

// Buffers in flight besides the reader's: one being read, one being marked,
// one ready.
constexpr int kBuffersAhead = 3;

}  // namespace

int ReadAhead::threadsForHost() {
  const unsigned cpus = std::thread::hardware_concurrency();
  return cpus >= 3 ? 2 : cpus == 2 ? 1 : 0;
}

std::unique_ptr<ReadAhead> ReadAhead::start(ByteSource& source,
                                            std::size_t bufferSize,
                                            BufferMarker marker, int threads) {
  std::unique_ptr<ReadAhead> readAhead(
      new ReadAhead(source, bufferSize, std::move(marker)));
  const bool twoThreads = threads >= 2;
  try {
    if (twoThreads) {
      readAhead->markingThread_ =
          std::thread(&ReadAhead::mark, readAhead.get());
    }
    readAhead->readingThread_ =
        std::thread(&ReadAhead::read, readAhead.get(), !twoThreads);
  } catch (const std::system_error&) {
    // The destructor stops and joins whichever thread did start.
    return nullptr;
  }
  return readAhead;
}

ReadAhead::ReadAhead(ByteSource& source, std::size_t bufferSize,
                     BufferMarker marker)
    : source_(source), marker_(std::move(marker)) {
  for (int i = 0; i < kBuffersAhead; ++i) free_.emplace_back(bufferSize);
}

ReadAhead::~ReadAhead() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (readingThread_.joinable()) readingThread_.join();
  if (markingThread_.joinable()) markingThread_.join();
}

void ReadAhead::next(MarkedBuffer& buffer) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (drained_) {
    buffer.size = 0;
    buffer.endMark = false;
    return;
  }
  changed_.wait(lock, [this] { return !ready_.empty(); });
  Piece piece = std::move(ready_.front());
  ready_.pop_front();
  std::swap(buffer, piece.buffer);
  free_.push_back(std::move(piece.buffer));
  drained_ = piece.last;
  lock.unlock();
  changed_.notify_all();
  if (piece.failure) std::rethrow_exception(piece.failure);
}

void ReadAhead::markPiece(Piece& piece) {
  if (piece.failure) return;
  try {
    markBuffer(marker_, piece.buffer);
  } catch (...) {
    piece.failure = std::current_exception();
    piece.last = true;
  }
}

void ReadAhead::read(bool marks) {
  for (;;) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !free_.empty() || stopping_; });
    if (stopping_) return;
    Piece piece{std::move(free_.front()), nullptr, false};
    free_.pop_front();
    lock.unlock();
    try {
      readIntoBuffer(source_, piece.buffer);
    } catch (...) {
      piece.failure = std::current_exception();
    }
    piece.last = piece.failure || piece.buffer.size == 0 ||
                 piece.buffer.endMark;
    if (marks) markPiece(piece);
    const bool last = piece.last;
    lock.lock();
    (marks ? ready_ : read_).push_back(std::move(piece));
    lock.unlock();
    changed_.notify_all();
    if (last) return;
  }
}

void ReadAhead::mark() {
  for (;;) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !read_.empty() || stopping_; });
    if (stopping_) return;
    Piece piece = std::move(read_.front());
    read_.pop_front();
    lock.unlock();
    markPiece(piece);
    const bool last = piece.last;
    lock.lock();
    ready_.push_back(std::move(piece));
    lock.unlock();
    changed_.notify_all();
    if (last) return;
  }
}

}  // namespace vextrel
