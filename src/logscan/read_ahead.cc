#include "logscan/read_ahead.h"

#include <algorithm>
#include <new>
#include <utility>

#include "base/failure.h"
#include "platform/fault_hook.h"
#include "platform/processors.h"

namespace vextrel {

namespace {

// What the exception being handled on a reading thread is for the reader: a
// Failure or a lack of memory as it stands; anything else, which there can
// only be the standard library finding no room, a lack of memory too, so
// that the run ends through its failure path whatever a thread met.
std::exception_ptr failureForReader() {
  try {
    throw;
  } catch (const Failure&) {
    return std::current_exception();
  } catch (const std::bad_alloc&) {
    return std::current_exception();
  } catch (...) {
    return std::make_exception_ptr(std::bad_alloc());
  }
}

}  // namespace

int ReadAhead::threadsForHost() {
  const int cpus = processorCount();
  return cpus < 2 ? 0 : std::min(cpus, kMostThreads);
}

std::unique_ptr<ReadAhead> ReadAhead::start(ByteSource& source,
                                            std::size_t bufferSize,
                                            BufferMarker marker, int threads,
                                            BufferMarker placesMarker) {
  std::unique_ptr<ReadAhead> readAhead;
  try {
    readAhead.reset(new ReadAhead(source, std::move(marker),
                                  std::move(placesMarker), threads));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  for (int i = 0; i < threads; ++i) readAhead->startThread(bufferSize);
  if (readAhead->threads() == 0) return nullptr;
  return readAhead;
}

ReadAhead::ReadAhead(ByteSource& source, BufferMarker marker,
                     BufferMarker placesMarker, int threads)
    : source_(source),
      marker_(std::move(marker)),
      placesMarker_(std::move(placesMarker)) {
  free_.resize(threads);
  slots_.resize(kBuffersPerThread * threads);
  threads_.reserve(threads);
}

void ReadAhead::startThread(std::size_t bufferSize) {
  const int owner = threads();
  std::vector<MarkedBuffer>& mine = free_[owner];
  try {
    mine.reserve(kBuffersPerThread + 1);
    while (mine.size() < std::size_t{kBuffersPerThread}) {
      mine.emplace_back(bufferSize);
    }
    if (threads_.emplace_back().start([this, owner] { work(owner); },
                                      kStackBytes)) {
      return;
    }
  } catch (const std::bad_alloc&) {
    // No memory for this thread: the ones started do without it.
  }
  if (threads() > owner) threads_.pop_back();
  mine = {};
}

ReadAhead::~ReadAhead() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (Thread& thread : threads_) thread.join();
}

void ReadAhead::next(MarkedBuffer& buffer) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (drained_) {
    buffer.size = 0;
    buffer.endMark = false;
    return;
  }
  std::optional<Piece>& slot = slots_[piecesHandedOut_ % slots_.size()];
  changed_.wait(lock, [&slot] { return slot.has_value(); });
  Piece piece = std::move(*slot);
  slot.reset();
  ++piecesHandedOut_;
  std::swap(buffer, piece.buffer);
  free_[lastOwner_].push_back(std::move(piece.buffer));
  lastOwner_ = piece.owner;
  drained_ = piece.last;
  lock.unlock();
  changed_.notify_all();
  if (piece.failure) std::rethrow_exception(piece.failure);
}

bool ReadAhead::readNext(Piece& piece) {
  if (sourceEnded_) return false;
  try {
    readIntoBuffer(source_, piece.buffer);
  } catch (...) {
    piece.failure = failureForReader();
  }
  piece.last = piece.failure || piece.buffer.size == 0 || piece.buffer.endMark;
  sourceEnded_ = piece.last;
  return true;
}

void ReadAhead::markPiece(Piece& piece) {
  if (piece.failure) return;
  try {
    if (injectedThreadFault(ThreadOperation::kAllocate)) throw std::bad_alloc();
    markBuffer(marker_, piece.buffer);
    if (placesMarker_ && placesWanted_.load(std::memory_order_relaxed)) {
      markPlaces(placesMarker_, piece.buffer);
    }
  } catch (...) {
    piece.failure = failureForReader();
    piece.last = true;
    const std::lock_guard<std::mutex> source(sourceMutex_);
    sourceEnded_ = true;
  }
}

void ReadAhead::work(int owner) {
  std::vector<MarkedBuffer>& mine = free_[owner];
  for (;;) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return !mine.empty() || stopping_; });
    if (stopping_) return;
    Piece piece{std::move(mine.back()), nullptr, false, owner};
    mine.pop_back();
    lock.unlock();
    std::uint64_t number = 0;
    {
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
    slots_[number % slots_.size()].emplace(std::move(piece));
    lock.unlock();
    changed_.notify_all();
  }
}

}  // namespace vextrel
