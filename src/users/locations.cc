#include "users/locations.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/files.h"
#include "platform/memory_limit.h"
#include "platform/memory_pages.h"
#include "platform/thread.h"
#include "text/text.h"
#include "users/record_index.h"
#include "users/user_file.h"

namespace vextrel {

namespace {

// Records fetched by one read of the user file: 256 KiB, few host calls
// for a large file, and still in the CPU's cache as they are taken in.
constexpr std::uint64_t kRecordsPerRead = 1024;

// More records than any file can hold, so that offsets never overflow.
constexpr std::uint64_t kMostRecords = std::uint64_t{1} << 48;

// The number of the last record to read: k is read while k <= count.
std::uint64_t lastRecordToRead(float userRecordCount) {
  if (!(userRecordCount >= 1)) return 0;
  if (userRecordCount >= static_cast<float>(kMostRecords)) return kMostRecords;
  return static_cast<std::uint64_t>(std::floor(userRecordCount));
}

// Room for the bytes of one read of the user file.
std::unique_ptr<char[]> readBuffer() {
  constexpr std::size_t kBytes = kRecordsPerRead * kUserRecordSize;
  std::unique_ptr<char[]> buffer(new char[kBytes]);
  // The first read fills every page of it.
  preparePages(buffer.get(), kBytes);
  return buffer;
}

// Hands the bytes of records 1 to `lastRecord` to `visit(bytes, count)`,
// in order, many records per read into `buffer` (readBuffer()), as long as
// `visit` gives true. A record reaching past the end is padded with zero
// bytes; the all-zero records beyond it have an empty name, which matches
// no call, so none is visited.
template <typename Visit>
void forEachRunOfRecords(UserFile& file, std::uint64_t lastRecord, char* buffer,
                         Visit visit) {
  // Not zeroed first: what a read leaves short is zeroed after it.
  for (std::uint64_t first = 1; first <= lastRecord; first += kRecordsPerRead) {
    const std::uint64_t records =
        std::min(kRecordsPerRead, lastRecord - first + 1);
    const std::size_t wanted = records * kUserRecordSize;
    const std::size_t got =
        file.readAt((first - 1) * kUserRecordSize, buffer, wanted);
    std::fill(buffer + got, buffer + wanted, 0);
    const std::size_t present = (got + kUserRecordSize - 1) / kUserRecordSize;
    if (!visit(buffer, present)) return;
    if (got < wanted) return;
  }
}

// Sets the city of `call` from the records in `index`.
void locateCall(CallRecord& call, const RecordIndex& index) {
  const LowerCallerName name(call.name);
  if (findText(name.text(), kOverrideName) != 0) {
    call.city = kOverrideCity;
  } else if (const auto city = index.cityFor(name)) {
    call.city = *city;
  }
}

// Sets the city of each call from the records in `index`.
void locateCalls(CallTable& table, const RecordIndex& index) {
  for (std::size_t slot = 1; slot <= table.callCount(); ++slot) {
    locateCall(table.slot(slot), index);
  }
}

}  // namespace

void fillLocations(std::string_view userFileDir, float userRecordCount,
                   CallTable& table) {
  UserFile file(userFilePath(userFileDir));
  const std::uint64_t lastRecord = lastRecordToRead(userRecordCount);
  const bool anyCall = table.callCount() > 0;
  RecordIndex index(anyCall ? lastRecord : 0);
  if (anyCall) index.reserveRun(kRecordsPerRead);
  const std::unique_ptr<char[]> buffer = readBuffer();
  forEachRunOfRecords(file, lastRecord, buffer.get(),
                      [&](const char* bytes, std::size_t count) {
                        if (anyCall) index.addRecords(bytes, count);
                        return true;
                      });
  // Without a record read no call gets a city, not even the override caller.
  if (lastRecord == 0) return;
  locateCalls(table, index);
}

struct RecordsAhead::Work {
  Work(std::string_view dir, std::uint64_t last)
      : userFileDir(dir), lastRecord(last) {}

  Text userFileDir;
  std::uint64_t lastRecord;
  // Set by start(), for the thread.
  std::optional<UserFile> file;
  std::optional<RecordIndex> index;
  std::unique_ptr<char[]> buffer;
  // Asks the thread to stop at its next read.
  std::atomic<bool> stopping = false;
  // Every record was read and taken in; the thread's own until it ends.
  bool complete = false;
  // start() was called: the records are read ahead once at most.
  bool started = false;
  Thread thread;

  // The thread's work, which never throws.
  void readAll() noexcept {
    try {
      forEachRunOfRecords(*file, lastRecord, buffer.get(),
                          [&](const char* bytes, std::size_t count) {
                            if (stopping.load(std::memory_order_relaxed))
                              return false;
                            index->addRecords(bytes, count);
                            return true;
                          });
      complete = !stopping.load(std::memory_order_relaxed);
    } catch (...) {
      complete = false;
    }
    file.reset();
  }
};

// A stack for taking in the records and the reads, with room to spare.
constexpr std::size_t kRecordsAheadStack = 64 * 1024;

RecordsAhead::RecordsAhead(std::string_view userFileDir, float userRecordCount)
    : work_(new Work(userFileDir, lastRecordToRead(userRecordCount))) {}

RecordsAhead::~RecordsAhead() {
  work_->stopping = true;
  finish();
}

void RecordsAhead::start() {
  Work& work = *work_;
  // An index larger than it reserves would ask for memory on the thread;
  // under a limit on memory the records wait for their turn, when the log's
  // buffers are given back, so that the limit a run completes under stays
  // what it was.
  if (work.started || work.lastRecord == 0 ||
      work.lastRecord > RecordIndex::kMostReserved || memoryIsLimited()) {
    return;
  }
  work.started = true;
  try {
    work.file.emplace(userFilePath(work.userFileDir));
    work.index.emplace(work.lastRecord);
    work.index->reserveRun(kRecordsPerRead);
    work.buffer = readBuffer();
  } catch (...) {
    // The location pass meets the same in its turn, or not at all.
    work.file.reset();
    return;
  }
  if (!work.thread.start([&work] { work.readAll(); }, kRecordsAheadStack)) {
    work.file.reset();
  }
}

const RecordIndex* RecordsAhead::finish() {
  work_->thread.join();
  return work_->complete ? &*work_->index : nullptr;
}

void fillLocations(std::string_view userFileDir, float userRecordCount,
                   CallTable& table, RecordsAhead& ahead) {
  const RecordIndex* records = ahead.finish();
  if (records == nullptr) {
    fillLocations(userFileDir, userRecordCount, table);
    return;
  }
  locateCalls(table, *records);
}

}  // namespace vextrel
