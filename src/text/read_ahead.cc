/*
 * Worker threads read and mark buffers in parallel while next() hands them out in source order.
 * Each worker takes a buffer from its own free list, fills and numbers it under sourceMutex_,
 * marks it with no lock held and files it in ready_ under its number. next() waits for the number
 * due and gives the caller's old buffer back to a worker. mutex_ guards the queues and the stop
 * flag, sourceMutex_ the source, its numbering and its end; where both are held, sourceMutex_ is
 * taken first.
 */
#include "text/read_ahead.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace vextrel {

int ReadAhead::threadsForHost() {
  const int cpus = static_cast<int>(std::thread::hardware_concurrency());
  // hardware_concurrency may give 0 when the count is unknown; the -1 this leads to is clamped to
  // 0 threads.
  return std::clamp(cpus - 1, 0, kMostThreads);
}

std::unique_ptr<ReadAhead> ReadAhead::start(ByteSource& source,
                                            std::size_t bufferSize,
                                            BufferMarker marker, int threads) {
  std::unique_ptr<ReadAhead> readAhead(
      new ReadAhead(source, bufferSize, std::move(marker), threads));
  try {
    for (int i = 0; i < threads; ++i) {
      readAhead->threads_.emplace_back(&ReadAhead::work, readAhead.get(), i);
    }
  } catch (const std::system_error&) {
    // The destructor stops and joins the threads that did start.
    return nullptr;
  }
  return readAhead;
}

ReadAhead::ReadAhead(ByteSource& source, std::size_t bufferSize,
                     BufferMarker marker, int threads)
    : source_(source), marker_(std::move(marker)) {
  // Must be complete before a worker starts, as each keeps a reference to its own entry of free_.
  free_.resize(threads);
  for (int i = 0; i < kBuffersPerThread * threads; ++i) {
    free_[i % threads].emplace_back(bufferSize);
  }
}

ReadAhead::~ReadAhead() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Set under the mutex so that a worker between testing the flag and falling asleep cannot miss
    // the wake-up. A worker inside a read finishes it first, so the join can wait that long.
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void ReadAhead::next(MarkedBuffer& buffer) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (drained_) {
    buffer.size = 0;
    buffer.endMark = false;
    return;
  }
  // Pieces can be finished out of order: if number 5 is marked before number 4, it stays in ready_
  // until 4 has been taken.
  changed_.wait(lock, [this] {
    return !ready_.empty() && ready_.begin()->first == piecesHandedOut_;
  });
  Piece piece = std::move(ready_.begin()->second);
  ready_.erase(ready_.begin());
  ++piecesHandedOut_;
  std::swap(buffer, piece.buffer);
  // The buffer handed in is the one the previous call gave out, so it returns to the worker that
  // filled that piece.
  free_[lastOwner_].push_back(std::move(piece.buffer));
  lastOwner_ = piece.owner;
  drained_ = piece.last;
  lock.unlock();
  changed_.notify_all();
  // Thrown last, when the queues are already consistent; drained_ is set by then, so a later call
  // gives size 0 instead of waiting.
  if (piece.failure) std::rethrow_exception(piece.failure);
}

// Call with sourceMutex_ held. False means the source had already ended and the piece was left
// untouched.
bool ReadAhead::readNext(Piece& piece) {
  if (sourceEnded_) return false;
  try {
    readIntoBuffer(source_, piece.buffer);
  } catch (...) {
    piece.failure = std::current_exception();
  }
  piece.last = piece.failure || piece.buffer.size == 0 || piece.buffer.endMark;
  sourceEnded_ = piece.last;
  return true;
}

void ReadAhead::markPiece(Piece& piece) {
  if (piece.failure) return;
  try {
    markBuffer(marker_, piece.buffer);
  } catch (...) {
    piece.failure = std::current_exception();
    // Another worker may already have read later pieces. They are never handed out, because next()
    // stops at the first piece marked last.
    piece.last = true;
    const std::lock_guard<std::mutex> source(sourceMutex_);
    sourceEnded_ = true;
  }
}

void ReadAhead::work(int owner) {
  std::deque<MarkedBuffer>& mine = free_[owner];
  for (;;) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return !mine.empty() || stopping_; });
    if (stopping_) return;
    Piece piece{std::move(mine.front()), nullptr, false, owner};
    mine.pop_front();
    lock.unlock();
    std::uint64_t number = 0;
    {
      // Reading and numbering share one lock, so the numbers follow the order of the bytes in the
      // source.
      const std::lock_guard<std::mutex> source(sourceMutex_);
      if (!readNext(piece)) {
        lock.lock();
        mine.push_back(std::move(piece.buffer));
        return;
      }
      number = piecesRead_++;
    }
    markPiece(piece);
    lock.lock();
    ready_.emplace(number, std::move(piece));
    lock.unlock();
    // The reader and the workers wait on the same condition, so waking just one thread could wake
    // the wrong one.
    changed_.notify_all();
  }
}

}  // namespace vextrel
