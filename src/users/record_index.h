// The records of the user file that can give a call its city: the last
// record of each lower-cased name, found by the texts of a call's name.
// Built from the records in one pass and asked once per call, it costs in
// proportion to records + calls.
#ifndef VEXTREL_USERS_RECORD_INDEX_H_
#define VEXTREL_USERS_RECORD_INDEX_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vextrel {

class RecordIndex {
 public:
  // The longest record name: the width of the name field.
  static constexpr std::size_t kLongestName = 31;

  // Empty, with room for about `records` records before it grows, at most
  // kMostReserved.
  explicit RecordIndex(std::uint64_t records);

  // The most records an index makes room for at once.
  static constexpr std::uint64_t kMostReserved = std::uint64_t{1} << 20;

  // Makes room for addAll() to take in up to `records` records at a time,
  // so that an index with room for all it takes in asks for no memory.
  void reserveRun(std::size_t records) { added_.reserve(records); }

  // The longest city kept, far longer than a city field.
  static constexpr std::size_t kLongestCity = 255;
  static_assert(kLongestCity <= 255, "a city's length is kept in a byte");

  // A record of the user file: its number, its name as the file holds it,
  // which is not empty and at most kLongestName bytes, and its city, of
  // which at most kLongestCity bytes are kept.
  struct Record {
    std::uint64_t number;
    std::string_view name;
    std::string_view city;
  };

  // Takes in `records` in order, their names lower-cased; a later record of
  // the same lower-cased name replaces an earlier one. The slots they need
  // are asked for from memory ahead, all at once.
  void addAll(std::span<const Record> records);

  // The city of the record with the highest number whose name stands in
  // `lowerName`, if any record's name does.
  std::optional<std::string_view> cityFor(std::string_view lowerName) const;

 private:
  // A name and its latest record; texts_ holds the name from `at` on,
  // followed by the record's city.
  struct Entry {
    std::uint64_t number;
    std::size_t at;
    std::uint8_t nameLength;
    std::uint8_t cityLength;
  };

  // A record of the addAll() at hand, its texts already in texts_.
  struct Added {
    std::uint64_t hash;  // of the lower-cased name
    std::size_t at;      // where texts_ holds the name, then the city
    std::uint8_t nameLength;
    std::uint8_t cityLength;
  };

  // Appends `record`'s name, lower-cased, and its city to texts_.
  Added appendTexts(const Record& record);

  // Takes in record `number`, whose texts are `added`.
  void addHashed(const Added& added, std::uint64_t number);

  // The entry of `name`, whose hash is `hash`, or kNone.
  std::size_t indexOf(std::uint64_t hash, std::string_view name) const;

  // Puts entry `index`, whose name's hash is `hash`, in its slot and its
  // name in the filter.
  void place(std::size_t index, std::uint64_t hash);

  // Makes room for twice the entries.
  void grow();

  // Sizes the slots and the filter for `entries` entries, emptying both.
  void makeRoom(std::size_t entries);

  // False when no name of the entries has `hash`; true when one may.
  bool mayHoldName(std::uint64_t hash) const;

  std::vector<Entry> entries_;
  // For each slot, an index into entries_ in the low 32 bits and the high
  // 32 bits of the entry's mixed hash above them, so that a search passes
  // over most other names without reading their entries; or kEmptySlot.
  std::vector<std::uint64_t> slots_;
  // Two bits per name hash: a filter that turns most texts of a call's
  // name away before the slots are searched.
  std::vector<std::uint64_t> nameBits_;
  // A bit for each length of the names taken in: texts of a call's name of
  // other lengths are not looked up.
  std::uint32_t nameLengths_ = 0;
  static_assert(kLongestName < 32, "a name length is a bit of nameLengths_");
  // A bit for each pair of bytes that a name of two bytes or more taken in
  // begins with: the texts of a call's name from a start whose pair is not
  // among them are not looked up beyond their first byte.
  std::vector<std::uint64_t> startPairs_ = std::vector<std::uint64_t>(1024);
  std::string texts_;
  // The records of the addAll() at hand, kept to spare an allocation for
  // each run of records.
  std::vector<Added> added_;
};

}  // namespace vextrel

#endif  // VEXTREL_USERS_RECORD_INDEX_H_
