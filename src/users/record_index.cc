#include "users/record_index.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <new>

#include "text/text.h"

namespace vextrel {

namespace {

constexpr std::size_t kNone = ~std::size_t{0};
constexpr std::uint64_t kEmptySlot = ~std::uint64_t{0};

// The high bits of a mixed hash that a slot keeps beside its entry's index.
std::uint64_t tagOf(std::uint64_t mix) { return mix >> 32; }

std::uint64_t slotValue(std::uint64_t mix, std::size_t index) {
  return tagOf(mix) << 32 | index;
}

std::size_t indexInSlot(std::uint64_t slot) {
  return static_cast<std::size_t>(slot & 0xFFFFFFFFu);
}

// The least slots, and the most records the index is made ready for at
// once; more make it grow.
constexpr std::size_t kLeastSlots = 1024;

// A hash of a text built byte by byte, so that the hash of a text one byte
// longer follows from the hash of the shorter one: the sum of each byte
// times a multiplier of its place. Unlike a hash that multiplies what it
// has so far, the bytes' products do not wait for one another.
constexpr std::uint64_t kHashStart = 0;

// Odd multipliers for the places of a name, drawn once by splitmix64.
constexpr std::array<std::uint64_t, RecordIndex::kLongestName>
placeMultipliers() {
  std::array<std::uint64_t, RecordIndex::kLongestName> multipliers{};
  std::uint64_t state = 0x5EED0F1A2B3C4D5Eull;
  for (std::uint64_t& multiplier : multipliers) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    multiplier = (z ^ (z >> 31)) | 1;
  }
  return multipliers;
}
constexpr std::array<std::uint64_t, RecordIndex::kLongestName>
    kPlaceMultipliers = placeMultipliers();

// The hash of a text once `byte` is added at `place`, counted from 0.
std::uint64_t hashStep(std::uint64_t hash, std::size_t place, char byte) {
  return hash + static_cast<unsigned char>(byte) * kPlaceMultipliers[place];
}

std::uint64_t hashOf(std::string_view text) {
  std::uint64_t hash = kHashStart;
  for (std::size_t i = 0; i < text.size(); ++i) {
    hash = hashStep(hash, i, text[i]);
  }
  return hash;
}

// A sum of products spreads its low bits poorly; this mixes all of them
// in.
std::uint64_t mixed(std::uint64_t hash) {
  hash ^= hash >> 31;
  hash *= 0xBF58476D1CE4E5B9ull;
  return hash ^ (hash >> 29);
}

// The two filter bits of a mixed hash, in the word mixed >> 12 picks.
std::uint64_t filterBits(std::uint64_t mix) {
  return std::uint64_t{1} << (mix & 63) | std::uint64_t{1} << (mix >> 6 & 63);
}

// The bit of startPairs_ for a name beginning with bytes `first`, `second`.
std::size_t pairBit(char first, char second) {
  return static_cast<std::size_t>(static_cast<unsigned char>(first)) << 8 |
         static_cast<unsigned char>(second);
}

// Calls `visit(hash, text)` for every text of at most `longest` bytes that
// stands in `name`, but those of two bytes or more whose first two bytes
// `mayStartName(first, second)` turns away: the texts at each start in
// turn, each one byte longer than the one before, so that its hash follows
// from the shorter one's.
template <typename MayStart, typename Visit>
void forEachPartOf(std::string_view name, std::size_t longest,
                   MayStart mayStartName, Visit visit) {
  for (std::size_t start = 0; start < name.size(); ++start) {
    std::size_t most = std::min(longest, name.size() - start);
    if (most >= 2 && !mayStartName(name[start], name[start + 1])) most = 1;
    std::uint64_t hash = kHashStart;
    for (std::size_t length = 1; length <= most; ++length) {
      hash = hashStep(hash, length - 1, name[start + length - 1]);
      visit(hash, name.substr(start, length));
    }
  }
}

}  // namespace

RecordIndex::RecordIndex(std::uint64_t records) {
  const std::size_t expected =
      static_cast<std::size_t>(std::min(records, kMostReserved));
  entries_.reserve(expected);
  // Room for a full-width name and city of each record, so the texts are
  // never copied as they grow; the pages never written cost nothing.
  texts_.reserve(expected * 2 * kLongestName);
  makeRoom(expected);
}

void RecordIndex::addAll(std::span<const Record> records) {
  added_.clear();
  const std::size_t mask = slots_.size() - 1;
  for (const Record& record : records) {
    added_.push_back(appendTexts(record));
    __builtin_prefetch(&slots_[mixed(added_.back().hash) & mask]);
  }
  for (std::size_t i = 0; i < records.size(); ++i) {
    addHashed(added_[i], records[i].number);
  }
}

RecordIndex::Added RecordIndex::appendTexts(const Record& record) {
  // The name lower-cased and then the city, put together here so that
  // texts_ takes them in one append.
  std::array<char, kLongestName + kLongestCity> texts;
  const std::size_t nameLength = std::min(record.name.size(), kLongestName);
  const std::size_t cityLength = std::min(record.city.size(), kLongestCity);
  std::uint64_t hash = kHashStart;
  for (std::size_t i = 0; i < nameLength; ++i) {
    texts[i] = lowerByte(record.name[i]);
    hash = hashStep(hash, i, texts[i]);
  }
  std::memcpy(texts.data() + nameLength, record.city.data(), cityLength);
  const std::size_t at = texts_.size();
  texts_.append(texts.data(), nameLength + cityLength);
  return {hash, at, static_cast<std::uint8_t>(nameLength),
          static_cast<std::uint8_t>(cityLength)};
}

void RecordIndex::addHashed(const Added& added, std::uint64_t number) {
  nameLengths_ |= std::uint32_t{1} << added.nameLength;
  const std::string_view name(texts_.data() + added.at, added.nameLength);
  if (name.size() >= 2) {
    const std::size_t bit = pairBit(name[0], name[1]);
    startPairs_[bit / 64] |= std::uint64_t{1} << (bit % 64);
  }
  std::size_t index = indexOf(added.hash, name);
  if (index == kNone) {
    // A slot holds 32 bits of an entry's index.
    if (entries_.size() >= 0xFFFFFFFFu) throw std::bad_alloc();
    if (2 * (entries_.size() + 1) > slots_.size()) grow();
    index = entries_.size();
    entries_.push_back({0, 0, added.nameLength, 0});
    place(index, added.hash);
  }
  Entry& entry = entries_[index];
  entry.number = number;
  entry.at = added.at;
  entry.cityLength = added.cityLength;
}

std::optional<std::string_view> RecordIndex::cityFor(
    std::string_view lowerName) const {
  if (nameLengths_ == 0) return std::nullopt;
  const std::size_t longest =
      static_cast<std::size_t>(std::bit_width(nameLengths_)) - 1;
  const Entry* latest = nullptr;
  const auto mayStartName = [&](char first, char second) {
    const std::size_t bit = pairBit(first, second);
    return (startPairs_[bit / 64] >> (bit % 64) & 1) != 0;
  };
  forEachPartOf(
      lowerName, longest, mayStartName,
      [&](std::uint64_t hash, std::string_view part) {
        if ((nameLengths_ >> part.size() & 1) == 0 || !mayHoldName(hash)) {
          return;
        }
        const std::size_t index = indexOf(hash, part);
        if (index != kNone &&
            (latest == nullptr || entries_[index].number > latest->number)) {
          latest = &entries_[index];
        }
      });
  if (latest == nullptr) return std::nullopt;
  return std::string_view(texts_).substr(latest->at + latest->nameLength,
                                         latest->cityLength);
}

std::size_t RecordIndex::indexOf(std::uint64_t hash,
                                 std::string_view name) const {
  // The slots are searched from the hash on, up to an empty one.
  const std::uint64_t mix = mixed(hash);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = mix & mask; slots_[slot] != kEmptySlot;
       slot = (slot + 1) & mask) {
    if (slots_[slot] >> 32 != tagOf(mix)) continue;
    const std::size_t index = indexInSlot(slots_[slot]);
    const Entry& entry = entries_[index];
    if (std::string_view(texts_).substr(entry.at, entry.nameLength) == name) {
      return index;
    }
  }
  return kNone;
}

void RecordIndex::place(std::size_t index, std::uint64_t hash) {
  const std::uint64_t mix = mixed(hash);
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = mix & mask;
  while (slots_[slot] != kEmptySlot) slot = (slot + 1) & mask;
  slots_[slot] = slotValue(mix, index);
  nameBits_[(mix >> 12) & (nameBits_.size() - 1)] |= filterBits(mix);
}

void RecordIndex::grow() {
  makeRoom(slots_.size());
  for (std::size_t index = 0; index < entries_.size(); ++index) {
    const Entry& entry = entries_[index];
    place(index,
          hashOf(std::string_view(texts_).substr(entry.at, entry.nameLength)));
  }
}

void RecordIndex::makeRoom(std::size_t entries) {
  // Slots at most half full; 16 filter bits per entry, two of them set.
  std::size_t slots = kLeastSlots;
  while (slots < 2 * entries) slots *= 2;
  slots_.assign(slots, kEmptySlot);
  nameBits_.assign(slots / 8, 0);
}

bool RecordIndex::mayHoldName(std::uint64_t hash) const {
  const std::uint64_t mix = mixed(hash);
  const std::uint64_t bits = filterBits(mix);
  return (nameBits_[(mix >> 12) & (nameBits_.size() - 1)] & bits) == bits;
}

}  // namespace vextrel
