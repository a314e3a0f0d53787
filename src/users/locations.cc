#include "users/locations.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/files.h"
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

static_assert(kUserFieldSize <= RecordIndex::kLongestName &&
              kUserFieldSize <= RecordIndex::kLongestCity);

// The number of the last record to read: k is read while k <= count.
std::uint64_t lastRecordToRead(float userRecordCount) {
  if (!(userRecordCount >= 1)) return 0;
  if (userRecordCount >= static_cast<float>(kMostRecords)) return kMostRecords;
  return static_cast<std::uint64_t>(std::floor(userRecordCount));
}

// Hands the bytes of records 1 to `lastRecord` to
// `visit(firstNumber, bytes, count)`, many records per read. A record
// reaching past the end is padded with zero bytes; the all-zero records
// beyond it have an empty name, which matches no call, so none is visited.
template <typename Visit>
void forEachRunOfRecords(UserFile& file, std::uint64_t lastRecord,
                         Visit visit) {
  // Not zeroed first: what a read leaves short is zeroed after it.
  const std::unique_ptr<char[]> buffer(
      new char[kRecordsPerRead * kUserRecordSize]);
  for (std::uint64_t first = 1; first <= lastRecord; first += kRecordsPerRead) {
    const std::uint64_t records =
        std::min(kRecordsPerRead, lastRecord - first + 1);
    const std::size_t wanted = records * kUserRecordSize;
    const std::size_t got =
        file.readAt((first - 1) * kUserRecordSize, buffer.get(), wanted);
    std::fill(buffer.get() + got, buffer.get() + wanted, 0);
    const std::size_t present = (got + kUserRecordSize - 1) / kUserRecordSize;
    visit(first, buffer.get(), present);
    if (got < wanted) return;
  }
}

// Takes the `count` records from `bytes`, numbered from `first`, into
// `index`, all but those with an empty name; `records` is room for them.
void keepRecords(std::uint64_t first, const char* bytes, std::size_t count,
                 std::vector<RecordIndex::Record>& records,
                 RecordIndex& index) {
  records.clear();
  for (std::size_t i = 0; i < count; ++i) {
    const UserRecord record = parseUserRecord(bytes + i * kUserRecordSize);
    if (!record.name.empty()) {
      records.push_back({first + i, record.name, record.city});
    }
  }
  index.addAll(records);
}

// Sets the city of `call` from the records in `index`.
void locateCall(CallRecord& call, const RecordIndex& index) {
  const Text lowerName = lowerText(call.name);
  if (findText(lowerName, kOverrideName) != 0) {
    call.city = kOverrideCity;
  } else if (const auto city = index.cityFor(lowerName)) {
    call.city = *city;
  }
}

}  // namespace

void fillLocations(std::string_view userFileDir, float userRecordCount,
                   CallTable& table) {
  UserFile file(userFilePath(userFileDir));
  const std::uint64_t lastRecord = lastRecordToRead(userRecordCount);
  const bool anyCall = table.callCount() > 0;
  RecordIndex index(anyCall ? lastRecord : 0);
  std::vector<RecordIndex::Record> records;
  if (anyCall) records.reserve(kRecordsPerRead);
  forEachRunOfRecords(
      file, lastRecord,
      [&](std::uint64_t first, const char* bytes, std::size_t count) {
        if (anyCall) keepRecords(first, bytes, count, records, index);
      });
  // Without a record read no call gets a city, not even the override caller.
  if (lastRecord == 0) return;
  for (std::size_t slot = 1; slot <= table.callCount(); ++slot) {
    locateCall(table.slot(slot), index);
  }
}

}  // namespace vextrel
