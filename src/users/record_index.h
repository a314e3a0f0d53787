// The records of the user file that can give a call its city: the last
// record of each lower-cased name, found by the texts of a call's name.
// Built from the records in one pass and asked once per call, it costs in
// proportion to records + calls.
#ifndef VEXTREL_USERS_RECORD_INDEX_H_
#define VEXTREL_USERS_RECORD_INDEX_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "users/user_file.h"

namespace vextrel {

// A caller's name lower-cased, as RecordIndex::cityFor() reads it: followed
// by zero bytes, so that the words of eight bytes at any start of it are
// read whole. Made once for each call.
class LowerCallerName {
 public:
  explicit LowerCallerName(std::string_view name);
  LowerCallerName(const LowerCallerName&) = delete;
  LowerCallerName& operator=(const LowerCallerName&) = delete;

  // The name with the letters A to Z made lower case, as lowerText() makes
  // it.
  std::string_view text() const { return {bytes_, size_}; }

  // The zero bytes after the text.
  static constexpr std::size_t kPadding = 32;

 private:
  // The bytes of most names; longer ones are kept in longCopy_.
  std::array<char, 256> shortCopy_;
  std::unique_ptr<char[]> longCopy_;
  char* bytes_;
  std::size_t size_;
};

class RecordIndex {
 public:
  // The longest record name: the width of the name field.
  static constexpr std::size_t kLongestName = kUserFieldSize;

  // Empty, with room for about `records` records before it grows, at most
  // kMostReserved.
  explicit RecordIndex(std::uint64_t records);

  // The most records an index makes room for at once.
  static constexpr std::uint64_t kMostReserved = std::uint64_t{1} << 20;

  // Makes room for addRecords() to take in up to `records` records at a
  // time, so that an index with room for all it takes in asks for no
  // memory.
  void reserveRun(std::size_t records) { added_.reserve(records); }

  // Takes in the `count` user records of kUserRecordSize bytes each at
  // `records`, which follow in the file those taken in before: each one's
  // name lower-cased, but those with an empty name, which match nothing. A
  // later record of the same lower-cased name replaces an earlier one. The
  // slots they need are asked for from memory ahead, all at once.
  void addRecords(const char* records, std::size_t count);

  // The city of the latest record whose name stands in `name`, if any
  // record's name does; valid until the next addRecords().
  std::optional<std::string_view> cityFor(const LowerCallerName& name) const;

 private:
  // Words that begin as zero, asked for from the host as such, so that
  // fresh pages, zero already, are not written over first.
  class ZeroWords {
   public:
    ZeroWords() = default;
    explicit ZeroWords(std::size_t count);
    std::uint64_t& operator[](std::size_t i) { return words_[i]; }
    std::uint64_t operator[](std::size_t i) const { return words_[i]; }
    std::size_t size() const { return size_; }

   private:
    struct Release {
      void operator()(std::uint64_t* words) const;
    };
    std::unique_ptr<std::uint64_t[], Release> words_;
    std::size_t size_ = 0;
  };

  // A record of the addRecords() at hand, its texts already kept.
  struct Added {
    std::uint64_t mix;  // the mixed hash of its lower-cased name
    std::uint64_t at;   // where texts_ holds it
  };

  // Takes in the record whose texts are `added`.
  void addHashed(const Added& added);

  // Where texts_ holds the latest record of `name`, whose mixed hash is
  // `mix`, or kNone.
  std::uint64_t latestOf(std::uint64_t mix, std::string_view name) const;

  // Puts the record at `at`, whose name's mixed hash is `mix`, in a free
  // slot and its name in the filter.
  void place(std::uint64_t mix, std::uint64_t at);

  // Puts the name of mixed hash `mix` in the filter.
  void addToFilter(std::uint64_t mix);

  // The word of the filter that holds the bits of mixed hash `mix`.
  std::size_t filterWord(std::uint64_t mix) const;

  // Makes room for twice the names.
  void grow();

  // Sizes the slots and the filter for `names` names, emptying both.
  void makeRoom(std::size_t names);

  // Makes sure texts_ has room for the texts of `records` more records.
  void makeTextRoom(std::size_t records);

  // A bit for each length that a name standing at `at` of a caller's name
  // may have, with `remaining` bytes there and zero bytes after them: the
  // lengths of the names taken in, up to `remaining`, less those that the
  // filters of the names' first bytes turn away.
  std::uint32_t lengthsAt(const char* at, std::size_t remaining) const;

  // False when no name taken in has the mixed hash `mix`; true when one
  // may.
  bool mayHoldName(std::uint64_t mix) const;

  // The name and the city of the record at `at` of texts_.
  std::string_view nameAt(std::uint64_t at) const;
  std::string_view cityAt(std::uint64_t at) const;

  // The number of names taken in, each in a slot of its own.
  std::size_t names_ = 0;
  // For each slot, where texts_ holds the latest record of a name, in the
  // low 40 bits, and the high 24 bits of the name's mixed hash above them,
  // so that a search passes over most other names without reading their
  // texts; or kEmptySlot. The texts are kept in file order, so that the
  // later of two records is the one kept further on.
  ZeroWords slots_;
  // Two bits per name hash: a filter that turns most texts of a call's
  // name away before the slots are searched.
  ZeroWords nameBits_;
  // A bit for each length of the names taken in: texts of a call's name of
  // other lengths are not looked up.
  std::uint32_t nameLengths_ = 0;
  static_assert(kLongestName < 32, "a name length is a bit of nameLengths_");
  // A bit for each pair of bytes that a name of two bytes or more taken in
  // begins with: the texts of a call's name from a start whose pair is not
  // among them are not looked up beyond their first byte.
  std::vector<std::uint64_t> startPairs_ = std::vector<std::uint64_t>(1024);
  // For each bucket of a hash of the first four bytes of a name, a bit for
  // each length of the names taken in that begin with bytes of the bucket:
  // the texts of a call's name of four bytes or more from a start are
  // looked up only for those lengths.
  std::vector<std::uint32_t> startQuads_;
  // The texts of the records taken in, one after another; the room beyond
  // textsSize_ is not written before it is needed, so that its pages cost
  // nothing until then, and its pages are asked for a run of records at a
  // time.
  std::unique_ptr<char[]> texts_;
  // The first byte of texts_ is no record's, so that no slot in use is 0.
  std::size_t textsSize_ = 1;
  std::size_t textsRoom_ = 0;
  // The bytes of texts_ whose pages were asked for at once
  // (preparePages()), the pages the texts reach as they are kept.
  std::size_t textsPrepared_ = 0;
  // The records of the addRecords() at hand, kept to spare an allocation
  // for each run of records.
  std::vector<Added> added_;
};

}  // namespace vextrel

#endif  // VEXTREL_USERS_RECORD_INDEX_H_
