// Reading a source ahead of its reader on threads of their own: each thread
// reads a buffer of the file and then marks it while the bytes it copied are
// still in its CPU's cache; the reader works through the marked buffers in
// the file's order. A source that can be read at offsets (a file on disk) is
// read so: each thread takes the next piece of the file, buffer by buffer,
// and reads it at its own offset while the others read theirs, so that the
// host's copies of the bytes are made at once. Any other source is read in
// turns, front to back.
//
// A file that grows while it is read (another node appending to it) is read
// up to the first place where a read found its end: in turns, the first
// read that gave no bytes; at offsets, the end of the first piece that a
// read left short. What was there when the run began is read either way;
// what is appended meanwhile, up to that place and no further, so that no
// byte is skipped or read twice.
#ifndef VEXTREL_LOGSCAN_READ_AHEAD_H_
#define VEXTREL_LOGSCAN_READ_AHEAD_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "base/byte_stream.h"
#include "logscan/marked_buffer.h"
#include "platform/mutex.h"
#include "platform/thread.h"
#include "platform/thread_annotations.h"

namespace vextrel {

class ReadAhead {
 public:
  // Buffers in flight besides the reader's, for each thread: one being read
  // or marked, one ready.
  static constexpr int kBuffersPerThread = 2;

  // How many times the reader and the threads look again for what they
  // wait for, letting others run between looks (letOthersRun), before they
  // sleep until they are woken: most waits for a buffer end within a few
  // microseconds of other threads' work.
  static constexpr int kLooksBeforeWaiting = 64;
  // The most threads that read ahead: with reads in turn more would mostly
  // wait for the source, and at offsets more would mostly wait for the
  // reader.
  static constexpr int kMostThreads = 4;

  // How many threads read ahead on this host: one for each CPU the process
  // may run on but the reader's, up to kMostThreads, as the reader reads
  // pieces too rather than wait for them (next()); none with one CPU, as a
  // thread that takes turns on a CPU with the reader only slows it down.
  static int threadsForHost();

  // The stack a thread that reads ahead needs: its work goes no deeper
  // than the source's read, the marker and the unwinding of a failure.
  static constexpr std::size_t kStackBytes = 64 * 1024;

  // Starts up to `threads` threads (at least 1) reading `source` into
  // buffers of `bufferSize` bytes marked with `marker`, and with
  // `placesMarker` once markPlacesAhead() was called. Each starts on
  // another CPU than the caller's (startAwayFrom), which the caller keeps
  // busy. A thread that the host cannot start, or whose buffers find no
  // memory, is a thread fewer; null when none started, and the source, not
  // read yet, is then read in line.
  static std::unique_ptr<ReadAhead> start(ByteSource& source,
                                          std::size_t bufferSize,
                                          BufferMarker marker, int threads,
                                          BufferMarker placesMarker = {});

  // Stops the threads, which never read again once they are told to.
  ~ReadAhead() EXCLUDES(mutex_);

  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // Swaps `buffer`, whose bytes the caller is done with, for the next
  // buffer: readIntoBuffer and markBuffer of the source, as if called here.
  // When no thread has read that buffer yet, the caller reads the next
  // piece that no thread took into `buffer` first (readOneAhead).
  // `buffer` has room for the `bufferSize` bytes of start(). A failure of
  // the source or the marker is thrown here, where the caller reaches it: a
  // Failure as it is, any other exception as std::bad_alloc. The source is
  // never asked again after it gave 0 bytes, failed, or gave a Ctrl-Z; read
  // at offsets, the buffer that ends it so is the last one handed out (as is
  // one that a read left short), and the pieces after it that threads were
  // reading meanwhile are dropped unseen, their failures with them.
  void next(MarkedBuffer& buffer) EXCLUDES(mutex_);

  // From now on the threads mark the places of the buffers they read too
  // (markPlaces), which the reader then finds marked: for a reader that
  // needs them for every buffer from here on.
  void markPlacesAhead() {
    placesWanted_.store(true, std::memory_order_relaxed);
  }

  // From now on the threads leave the stops of the buffers they read
  // unmarked: for a reader that passes over no more lines.
  void leaveStopsUnmarked() {
    stopsWanted_.store(false, std::memory_order_relaxed);
  }

  // How many threads started; for tests.
  int threads() const { return static_cast<int>(threads_.size()); }

 private:
  // A buffer on its way from the source to the reader.
  struct Piece {
    MarkedBuffer buffer;
    std::exception_ptr failure;
    bool last = false;  // the source gives no more after it
    int owner = 0;      // the thread whose buffer it is
  };

  // Reads `source` in buffers of `bufferSize` bytes for at most `threads`
  // threads, none started yet.
  ReadAhead(ByteSource& source, std::size_t bufferSize, BufferMarker marker,
            BufferMarker placesMarker, int threads);

  // Gives the next thread its buffers of `bufferSize` bytes and starts it
  // away from `readersProcessor`, unless there is no memory or no thread
  // for it.
  void startThread(std::size_t bufferSize, int readersProcessor)
      EXCLUDES(mutex_);

  // The work of thread number `owner`: takes one of its free buffers,
  // fills it from the source (readInTurn or readAtItsOffset), marks it and
  // puts it with the ready ones, until the source ends. The failures of the
  // source and the marker travel with their piece; the rest only moves buffers
  // that have room kept for them and takes locks, so that nothing escapes the
  // thread.
  void work(int owner) EXCLUDES(mutex_, sourceMutex_);

  // Fills `piece` with the next bytes of the source in its turn, under
  // sourceMutex_, and gives it its `number`, unless the source has ended;
  // false then.
  bool readInTurn(Piece& piece, std::uint64_t& number) EXCLUDES(sourceMutex_);

  // Gives `piece` the next `number` under sourceMutex_, unless the source
  // has ended (false then), and fills it from the positional source at the
  // piece's offset without holding a lock: a read that gives 0 bytes or a
  // Ctrl-Z, or fails, makes the piece the last one.
  bool readAtItsOffset(Piece& piece, std::uint64_t& number)
      EXCLUDES(sourceMutex_);

  // Reads the next piece of the positional source that no thread took yet
  // into `buffer`, which the reader is done with, marks it and puts it in
  // its slot, without holding mutex_ meanwhile: the reader's own work while
  // the piece it waits for is read, so that the reader and the threads
  // share the reading, each on a CPU of its own, instead of the reader
  // sleeping and waking (tens of microseconds each on a virtual machine)
  // or taking turns with a thread on one CPU while another stands idle.
  // False, with `buffer` as it was, when the source has ended.
  bool readOneAhead(MarkedBuffer& buffer) REQUIRES(mutex_);

  // Marks `piece` for the reader, unless reading it failed; a failure to
  // mark it, such as finding no memory for its marks, ends the source
  // there.
  void markPiece(Piece& piece) EXCLUDES(sourceMutex_);

  // Wakes the threads that wait for a free buffer, and the reader when it
  // waits for a piece, if any of them waits.
  void wakeThreads() REQUIRES(mutex_);
  void wakeReader() REQUIRES(mutex_);

  ByteSource* const source_ PT_GUARDED_BY(sourceMutex_);
  // The source read at offsets, by the threads at once; null when it
  // cannot be read so.
  PositionalSource* const positional_;
  // The bytes of each piece: piece n starts at offset n × pieceSize_.
  const std::size_t pieceSize_;
  const BufferMarker marker_;
  const BufferMarker placesMarker_;
  // markPlacesAhead() was called. Only a hint to the threads: a buffer
  // they did not mark the places of is marked by the reader.
  std::atomic<bool> placesWanted_ = false;
  // leaveStopsUnmarked() was not called yet. Only a hint too: the reader
  // passes over no lines once it called it, whatever the stops.
  std::atomic<bool> stopsWanted_ = true;
  // Held while the source is read in turns, so that each read takes the
  // bytes after those of the read before it and pieces are numbered in file
  // order; read at offsets, only while a piece takes its number or the
  // source's end is noted.
  Mutex sourceMutex_;
  bool sourceEnded_ GUARDED_BY(sourceMutex_) = false;
  std::uint64_t piecesRead_ GUARDED_BY(sourceMutex_) = 0;
  // Guards the buffers on their way; never held while the source is read.
  Mutex mutex_;
  // A piece was put in its slot, for the reader; a buffer was given back,
  // or the threads are to stop, for the threads. Each is told only when
  // someone waits for it.
  CondVar pieceReady_;
  CondVar bufferFree_;
  bool readerWaits_ GUARDED_BY(mutex_) = false;
  int threadsWaiting_ GUARDED_BY(mutex_) = 0;
  // Buffers move from the free ones of a thread to the thread, to the slot
  // of their number in the file, and through next() back to the free ones
  // of the same thread: a thread fills the buffers it filled before, which
  // its CPU's cache may still hold. Each thread's list has room for all of
  // its buffers and the reader's first one, so that giving one back never
  // asks for memory.
  std::vector<std::vector<MarkedBuffer>> free_ GUARDED_BY(mutex_);
  // The thread whose buffer next() handed out last, which the reader gives
  // back with the next call.
  int lastOwner_ GUARDED_BY(mutex_) = 0;
  // The pieces read and not handed out yet, piece n in slot n modulo their
  // count: there are never more of them than the buffers, the one the
  // reader holds among them, so they never share a slot.
  std::vector<std::optional<Piece>> slots_ GUARDED_BY(mutex_);
  std::uint64_t piecesHandedOut_ GUARDED_BY(mutex_) = 0;
  // next() handed out the last buffer.
  bool drained_ GUARDED_BY(mutex_) = false;
  bool stopping_ GUARDED_BY(mutex_) = false;
  // Room for every thread is kept from the start, so that a thread that
  // started always has its place. Only the thread that started them uses
  // it.
  std::vector<Thread> threads_;
};

}  // namespace vextrel

#endif  // VEXTREL_LOGSCAN_READ_AHEAD_H_
