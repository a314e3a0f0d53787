#include "users/locations.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/files.h"
#include "text/text.h"
#include "users/user_file.h"

namespace vextrel {

namespace {

// Records fetched by one read of the user file.
constexpr std::uint64_t kRecordsPerRead = 256;

// More records than any file can hold, so that offsets never overflow.
constexpr std::uint64_t kMostRecords = std::uint64_t{1} << 48;

// The longest record name: a 31-byte field.
constexpr std::size_t kLongestName = 31;

// The number of the last record to read: k is read while k <= count.
std::uint64_t lastRecordToRead(float userRecordCount) {
  if (!(userRecordCount >= 1)) return 0;
  if (userRecordCount >= static_cast<float>(kMostRecords)) return kMostRecords;
  return static_cast<std::uint64_t>(std::floor(userRecordCount));
}

using RecordVisitor =
    std::function<void(std::uint64_t number, const UserRecord& record)>;

// Hands records 1 to `lastRecord` to `visit`, many records per read. A record
// reaching past the end is padded with zero bytes; the all-zero records
// beyond it have an empty name, which matches no call, so none is visited.
void forEachRecord(UserFile& file, std::uint64_t lastRecord,
                   const RecordVisitor& visit) {
  std::vector<char> buffer(kRecordsPerRead * kUserRecordSize);
  for (std::uint64_t first = 1; first <= lastRecord; first += kRecordsPerRead) {
    const std::uint64_t records =
        std::min(kRecordsPerRead, lastRecord - first + 1);
    const std::size_t wanted = records * kUserRecordSize;
    const std::size_t got =
        file.readAt((first - 1) * kUserRecordSize, buffer.data(), wanted);
    std::fill(buffer.begin() + got, buffer.begin() + wanted, 0);
    const std::size_t present = (got + kUserRecordSize - 1) / kUserRecordSize;
    for (std::size_t i = 0; i < present; ++i) {
      visit(first + i, parseUserRecord(buffer.data() + i * kUserRecordSize));
    }
    if (got < wanted) return;
  }
}

// Hashes texts and the views of them alike, so lookups need no copy.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const {
    return std::hash<std::string_view>{}(text);
  }
};

// The city of the last record of each lower-cased name.
class CityIndex {
 public:
  // Takes in record `number`; a later record of the same name replaces it.
  void add(std::uint64_t number, const UserRecord& record) {
    if (record.name.empty()) return;
    const Text name = lowerText(record.name);
    nameLengths_ |= std::uint32_t{1} << (name.size() - 1);
    cities_.insert_or_assign(name, NumberedCity{number, record.city});
  }

  // The city of the last record whose name stands in `lowerName`, or null.
  const Text* cityFor(std::string_view lowerName) const {
    const NumberedCity* latest = nullptr;
    for (std::size_t length = 1;
         length <= std::min(kLongestName, lowerName.size()); ++length) {
      if ((nameLengths_ & (std::uint32_t{1} << (length - 1))) == 0) continue;
      for (std::size_t start = 0; start + length <= lowerName.size(); ++start) {
        const auto found = cities_.find(lowerName.substr(start, length));
        if (found != cities_.end() &&
            (latest == nullptr || found->second.number > latest->number)) {
          latest = &found->second;
        }
      }
    }
    return latest == nullptr ? nullptr : &latest->city;
  }

 private:
  struct NumberedCity {
    std::uint64_t number;
    Text city;
  };
  std::unordered_map<Text, NumberedCity, TextHash, std::equal_to<>> cities_;
  std::uint32_t nameLengths_ = 0;  // bit n - 1 set: a name of n bytes exists
};

// Sets the city of `call` from the records in `index`.
void locateCall(CallRecord& call, const CityIndex& index) {
  const Text lowerName = lowerText(call.name);
  if (findText(lowerName, kOverrideName) != 0) {
    call.city = kOverrideCity;
  } else if (const Text* city = index.cityFor(lowerName)) {
    call.city = *city;
  }
}

}  // namespace

void fillLocations(std::string_view userFileDir, float userRecordCount,
                   CallTable& table) {
  UserFile file(userFilePath(userFileDir));
  const std::uint64_t lastRecord = lastRecordToRead(userRecordCount);
  const bool anyCall = table.callCount() > 0;
  CityIndex index;
  forEachRecord(file, lastRecord,
                [&](std::uint64_t number, const UserRecord& record) {
                  if (anyCall) index.add(number, record);
                });
  // Without a record read no call gets a city, not even the override caller.
  if (lastRecord == 0) return;
  for (std::size_t slot = 1; slot <= table.callCount(); ++slot) {
    locateCall(table.slot(slot), index);
  }
}

}  // namespace vextrel
