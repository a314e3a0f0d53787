#include "logscan/read_ahead.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "base/failure.h"
#include "platform/fault_hook.h"
#include "platform/processors.h"
#include "text/line_rules.h"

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

// Fills `buffer` with up to `size` bytes of `source` from `offset` on, cut
// at a Ctrl-Z as readFileBytes cuts them. Each read takes the bytes after
// those of the read before it, and none follows one that gave 0 bytes or a
// Ctrl-Z: the reads a front-to-back reading would make of these bytes. The
// read that fills the buffer is followed by none, so its Ctrl-Z is left to
// markBuffer (endMarkUnsought). True when the source ends in the buffer: at
// a Ctrl-Z found here, or at a read that gave 0 bytes before the buffer
// was full.
bool fillAt(PositionalSource& source, std::uint64_t offset, std::size_t size,
            MarkedBuffer& buffer) {
  char* const bytes = buffer.bytes.data();
  buffer.size = 0;
  buffer.endMark = false;
  buffer.endMarkUnsought = false;
  for (;;) {
    char* const into = bytes + buffer.size;
    const std::size_t wanted = size - buffer.size;
    const std::size_t got = source.readAt(offset + buffer.size, into, wanted);
    if (got == 0) return true;
    if (got == wanted) {
      buffer.size = size;
      buffer.endMarkUnsought = true;
      return false;
    }
    if (const void* mark = std::memchr(into, kEndOfFileMark, got)) {
      buffer.size =
          static_cast<std::size_t>(static_cast<const char*>(mark) - bytes);
      buffer.endMark = true;
      return true;
    }
    buffer.size += got;
  }
}

}  // namespace

int ReadAhead::threadsForHost() {
  const int cpus = processorCount();
  return cpus < 2 ? 0 : std::min(cpus - 1, kMostThreads);
}

std::unique_ptr<ReadAhead> ReadAhead::start(ByteSource& source,
                                            std::size_t bufferSize,
                                            BufferMarker marker, int threads,
                                            BufferMarker placesMarker) {
  std::unique_ptr<ReadAhead> readAhead;
  try {
    readAhead.reset(new ReadAhead(source, bufferSize, std::move(marker),
                                  std::move(placesMarker), threads));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  const int readersProcessor = currentProcessor();
  for (int i = 0; i < threads; ++i) {
    readAhead->startThread(bufferSize, readersProcessor);
  }
  if (readAhead->threads() == 0) return nullptr;
  return readAhead;
}

ReadAhead::ReadAhead(ByteSource& source, std::size_t bufferSize,
                     BufferMarker marker, BufferMarker placesMarker,
                     int threads)
    : source_(&source),
      positional_(source.positional()),
      pieceSize_(bufferSize),
      marker_(std::move(marker)),
      placesMarker_(std::move(placesMarker)) {
  const MutexLock lock(mutex_);
  free_.resize(threads);
  // The reader's buffer may be read into too (readOneAhead).
  slots_.resize(kBuffersPerThread * threads + 1);
  threads_.reserve(threads);
}

void ReadAhead::startThread(std::size_t bufferSize, int readersProcessor) {
  const int owner = threads();
  std::vector<MarkedBuffer> mine;
  try {
    mine.reserve(kBuffersPerThread + 1);
    while (mine.size() < std::size_t{kBuffersPerThread}) {
      mine.emplace_back(bufferSize);
    }
  } catch (const std::bad_alloc&) {
    // No memory for this thread: the ones started do without it.
    return;
  }
  {
    const MutexLock lock(mutex_);
    free_[owner] = std::move(mine);
  }
  if (threads_.emplace_back().start(
          [this, owner, readersProcessor] {
            startAwayFrom(readersProcessor, owner);
            work(owner);
          },
          kStackBytes)) {
    return;
  }
  threads_.pop_back();
  const MutexLock lock(mutex_);
  free_[owner] = {};
}

ReadAhead::~ReadAhead() {
  {
    const MutexLock lock(mutex_);
    stopping_ = true;
    wakeThreads();
  }
  for (Thread& thread : threads_) thread.join();
}

void ReadAhead::wakeThreads() {
  if (threadsWaiting_ > 0) bufferFree_.notifyAll();
}

void ReadAhead::wakeReader() {
  if (readerWaits_) pieceReady_.notifyAll();
}

void ReadAhead::next(MarkedBuffer& buffer) {
  MutexLock lock(mutex_);
  if (drained_) {
    buffer.size = 0;
    buffer.endMark = false;
    return;
  }
  std::optional<Piece>& slot = slots_[piecesHandedOut_ % slots_.size()];
  // While a thread reads the piece, the reader reads the next one itself
  // rather than wait; mutex_ is let go of meanwhile, so the slot is looked
  // at again.
  const bool bufferRead =
      !slot.has_value() && positional_ != nullptr && readOneAhead(buffer);
  for (int look = 0; !slot.has_value() && look < kLooksBeforeWaiting; ++look) {
    letOthersRun(mutex_);
  }
  while (!slot.has_value()) {
    readerWaits_ = true;
    pieceReady_.wait(mutex_);
    readerWaits_ = false;
  }
  Piece piece = std::move(*slot);
  slot.reset();
  ++piecesHandedOut_;
  std::swap(buffer, piece.buffer);
  if (!bufferRead) free_[lastOwner_].push_back(std::move(piece.buffer));
  lastOwner_ = piece.owner;
  drained_ = piece.last;
  wakeThreads();
  lock.unlock();
  if (piece.failure) std::rethrow_exception(piece.failure);
}

bool ReadAhead::readOneAhead(MarkedBuffer& buffer) {
  // The buffer is its owner's, who gets it back once the piece is handed
  // out and done with.
  Piece piece{std::move(buffer), nullptr, false, lastOwner_};
  mutex_.unlock();
  std::uint64_t number = 0;
  const bool read = readAtItsOffset(piece, number);
  if (read) markPiece(piece);
  mutex_.lock();
  if (!read) {
    buffer = std::move(piece.buffer);
    return false;
  }
  slots_[number % slots_.size()].emplace(std::move(piece));
  return true;
}

bool ReadAhead::readInTurn(Piece& piece, std::uint64_t& number) {
  const MutexLock source(sourceMutex_);
  if (sourceEnded_) return false;
  try {
    readIntoBuffer(*source_, piece.buffer);
  } catch (...) {
    piece.failure = failureForReader();
  }
  piece.last = piece.failure || piece.buffer.size == 0 || piece.buffer.endMark;
  sourceEnded_ = piece.last;
  number = piecesRead_++;
  return true;
}

bool ReadAhead::readAtItsOffset(Piece& piece, std::uint64_t& number) {
  {
    const MutexLock source(sourceMutex_);
    if (sourceEnded_) return false;
    number = piecesRead_++;
  }
  try {
    piece.last =
        fillAt(*positional_, number * pieceSize_, pieceSize_, piece.buffer);
  } catch (...) {
    piece.failure = failureForReader();
    piece.last = true;
  }
  if (piece.last) {
    const MutexLock source(sourceMutex_);
    sourceEnded_ = true;
  }
  return true;
}

void ReadAhead::markPiece(Piece& piece) {
  if (piece.failure) return;
  try {
    markBuffer(
        stopsWanted_.load(std::memory_order_relaxed) ? marker_ : BufferMarker(),
        piece.buffer);
    if (piece.buffer.endMark && !piece.last) {
      // A Ctrl-Z that the reading left to markBuffer.
      piece.last = true;
      const MutexLock source(sourceMutex_);
      sourceEnded_ = true;
    }
    // Marking no bytes asks for no memory; the bytes are those before a
    // Ctrl-Z, which markBuffer cut them at.
    if (piece.buffer.size > 0 &&
        injectedThreadFault(ThreadOperation::kAllocate)) {
      throw std::bad_alloc();
    }
    if (placesMarker_ && placesWanted_.load(std::memory_order_relaxed)) {
      markPlaces(placesMarker_, piece.buffer);
    }
  } catch (...) {
    piece.failure = failureForReader();
    piece.last = true;
    const MutexLock source(sourceMutex_);
    sourceEnded_ = true;
  }
}

void ReadAhead::work(int owner) {
  for (;;) {
    MutexLock lock(mutex_);
    for (int look = 0;
         free_[owner].empty() && !stopping_ && look < kLooksBeforeWaiting;
         ++look) {
      letOthersRun(mutex_);
    }
    while (free_[owner].empty() && !stopping_) {
      ++threadsWaiting_;
      bufferFree_.wait(mutex_);
      --threadsWaiting_;
    }
    if (stopping_) return;
    Piece piece{std::move(free_[owner].back()), nullptr, false, owner};
    free_[owner].pop_back();
    lock.unlock();
    std::uint64_t number = 0;
    if (!(positional_ ? readAtItsOffset(piece, number)
                      : readInTurn(piece, number))) {
      const MutexLock again(mutex_);
      free_[owner].push_back(std::move(piece.buffer));
      return;
    }
    markPiece(piece);
    const MutexLock again(mutex_);
    slots_[number % slots_.size()].emplace(std::move(piece));
    wakeReader();
  }
}

}  // namespace vextrel
