#include "users/record_index.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <new>

#include "logscan/byte_block.h"

namespace vextrel {

namespace {

constexpr std::uint64_t kNone = ~std::uint64_t{0};
constexpr std::uint64_t kEmptySlot = ~std::uint64_t{0};

// A slot keeps where texts_ holds a record in its low bits, below kTagBits
// of the name's mixed hash; texts_ holds less than 1 TiB, so that no slot
// in use is kEmptySlot.
constexpr int kPlaceBits = 40;
constexpr std::uint64_t kPlaceMask = (std::uint64_t{1} << kPlaceBits) - 1;
constexpr std::uint64_t kMostTexts = kPlaceMask;

std::uint64_t tagOf(std::uint64_t mix) { return mix >> kPlaceBits; }

std::uint64_t slotValue(std::uint64_t mix, std::uint64_t at) {
  return tagOf(mix) << kPlaceBits | at;
}

std::uint64_t placeInSlot(std::uint64_t slot) { return slot & kPlaceMask; }

// The least slots, and the most records the index is made ready for at
// once; more make it grow.
constexpr std::size_t kLeastSlots = 1024;

// The texts of a record: the name's length and the city's in a byte each,
// then the name, then the city.
constexpr std::size_t kLengthBytes = 2;
// The most bytes of texts_ a record takes; a record's blocks may be
// written up to kTextsSlack bytes past its texts.
constexpr std::size_t kMostTextsPerRecord = kLengthBytes + 2 * kUserFieldSize;
constexpr std::size_t kTextsSlack = 2 * kByteBlockSize;

// A hash of a text built byte by byte, so that the hash of a text one byte
// longer follows from the hash of the shorter one: the sum of each byte
// times a multiplier of its place. Unlike a hash that multiplies what it
// has so far, the bytes' products do not wait for one another.
constexpr std::uint64_t kHashStart = 0;

// The words of eight bytes of a name.
constexpr std::size_t kNameWords = (RecordIndex::kLongestName + 7) / 8;

// Odd multipliers for the words of a name, drawn once by splitmix64.
constexpr std::array<std::uint64_t, kNameWords> wordMultipliers() {
  std::array<std::uint64_t, kNameWords> multipliers{};
  std::uint64_t state = 0x5EED0F1A2B3C4D5Eull;
  for (std::uint64_t& multiplier : multipliers) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    multiplier = (z ^ (z >> 31)) | 1;
  }
  return multipliers;
}
constexpr std::array<std::uint64_t, kNameWords> kWordMultipliers =
    wordMultipliers();

// The multiplier of each place of a name: that of its word, shifted to the
// place's byte in the word, so that a name's hash is also the sum of its
// words, read little-endian, times their multipliers.
constexpr std::array<std::uint64_t, RecordIndex::kLongestName>
placeMultipliers() {
  std::array<std::uint64_t, RecordIndex::kLongestName> multipliers{};
  for (std::size_t place = 0; place < multipliers.size(); ++place) {
    multipliers[place] = kWordMultipliers[place / 8] << (8 * (place % 8));
  }
  return multipliers;
}
constexpr std::array<std::uint64_t, RecordIndex::kLongestName>
    kPlaceMultipliers = placeMultipliers();

static_assert(std::endian::native == std::endian::little,
              "a name's words are read little-endian");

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

// The bytes of `block` with the letters A to Z made lower case, as
// lowerByte() does, sixteen at once.
ByteBlock lowerBlock(ByteBlock block) {
  const ByteBlock capital =
      reinterpret_cast<ByteBlock>(block - blockOf('A') < blockOf(26));
  return block | (capital & blockOf(0x20));
}

// 0xFF in the first 32 bytes, 0 in the rest: the 32 bytes from
// kKeptBytes + 32 - n keep the first n bytes of a block pair.
constexpr std::array<char, 64> keptBytes() {
  std::array<char, 64> bytes{};
  for (std::size_t i = 0; i < 32; ++i) bytes[i] = static_cast<char>(0xFF);
  return bytes;
}
constexpr std::array<char, 64> kKeptBytes = keptBytes();

bool holdsBit(const std::vector<std::uint64_t>& bits, std::size_t bit) {
  return (bits[bit / 64] >> (bit % 64) & 1) != 0;
}

void setBit(std::vector<std::uint64_t>& bits, std::size_t bit) {
  bits[bit / 64] |= std::uint64_t{1} << (bit % 64);
}

// Calls `visit(hash, text)` for every text of at most `longest` bytes that
// stands in `name` and that `mayStart(at, most)` leaves at a start: the
// most bytes that a name may have from `at` when it may have at most
// `most`. The texts at each start in turn, each one byte longer than the
// one before, so that its hash follows from the shorter one's.
template <typename MayStart, typename Visit>
void forEachPartOf(std::string_view name, std::size_t longest,
                   MayStart mayStart, Visit visit) {
  for (std::size_t start = 0; start < name.size(); ++start) {
    const std::size_t most =
        mayStart(name.data() + start, std::min(longest, name.size() - start));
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
  // Room for a full-width name and city of each record, so the texts are
  // never copied as they grow; the pages never written cost nothing.
  textsRoom_ = expected * kMostTextsPerRecord + kTextsSlack;
  texts_.reset(new char[textsRoom_]);
  makeRoom(expected);
}

void RecordIndex::addRecords(const char* records, std::size_t count) {
  makeTextRoom(count);
  added_.clear();
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = 0; i < count; ++i) {
    const char* record = records + i * kUserRecordSize;
    const UserRecord fields = parseUserRecord(record);
    if (fields.name.empty()) continue;
    const std::uint64_t at = textsSize_;
    const std::uint64_t mix =
        keepTexts(record, fields.name.size(), fields.city.size());
    added_.push_back({mix, at});
    __builtin_prefetch(&slots_[mix & mask]);
  }
  for (const Added& added : added_) addHashed(added);
}

std::uint64_t RecordIndex::keepTexts(const char* record, std::size_t nameLength,
                                     std::size_t cityLength) {
  // Whole blocks are written, the name's zero bytes past its end, the city
  // with whatever follows it in the record; the next record's texts, or
  // nothing that is read, go over what lies beyond.
  static_assert(2 * kByteBlockSize > RecordIndex::kLongestName);
  char* texts = texts_.get() + textsSize_;
  texts[0] = static_cast<char>(nameLength);
  texts[1] = static_cast<char>(cityLength);
  const char* kept = kKeptBytes.data() + 2 * kByteBlockSize - nameLength;
  const char* name = record + kUserNameOffset;
  const ByteBlock low = lowerBlock(loadBlock(name)) & loadBlock(kept);
  const ByteBlock high = lowerBlock(loadBlock(name + kByteBlockSize)) &
                         loadBlock(kept + kByteBlockSize);
  std::memcpy(texts + kLengthBytes, &low, sizeof low);
  std::memcpy(texts + kLengthBytes + kByteBlockSize, &high, sizeof high);
  std::memcpy(texts + kLengthBytes + nameLength, record + kUserCityOffset,
              2 * kByteBlockSize);
  textsSize_ += kLengthBytes + nameLength + cityLength;
  std::array<std::uint64_t, kNameWords> words;
  static_assert(sizeof words == sizeof low + sizeof high);
  std::memcpy(words.data(), &low, sizeof low);
  std::memcpy(words.data() + 2, &high, sizeof high);
  std::uint64_t hash = kHashStart;
  for (std::size_t word = 0; word < kNameWords; ++word) {
    hash += words[word] * kWordMultipliers[word];
  }
  return mixed(hash);
}

void RecordIndex::addHashed(const Added& added) {
  const std::string_view name = nameAt(added.at);
  nameLengths_ |= std::uint32_t{1} << name.size();
  if (name.size() >= 2) setBit(startPairs_, pairBit(name[0], name[1]));

  // The slots are searched from the hash on, up to an empty one.
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = added.mix & mask;
  for (; slots_[slot] != kEmptySlot; slot = (slot + 1) & mask) {
    if (tagOf(slots_[slot]) == tagOf(added.mix) &&
        nameAt(placeInSlot(slots_[slot])) == name) {
      slots_[slot] = slotValue(added.mix, added.at);
      return;
    }
  }
  ++names_;
  if (2 * names_ > slots_.size()) {
    grow();
    place(added.mix, added.at);
    return;
  }
  slots_[slot] = slotValue(added.mix, added.at);
  addToFilter(added.mix);
}

std::optional<std::string_view> RecordIndex::cityFor(
    std::string_view lowerName) const {
  if (nameLengths_ == 0) return std::nullopt;
  const std::size_t longest =
      static_cast<std::size_t>(std::bit_width(nameLengths_)) - 1;
  std::uint64_t latest = kNone;
  // The texts at a start whose first two bytes begin no name are looked up
  // for their first byte only.
  const auto mayStart = [&](const char* at, std::size_t most) {
    if (most < 2) return most;
    if (!holdsBit(startPairs_, pairBit(at[0], at[1]))) return std::size_t{1};
    return most;
  };
  forEachPartOf(lowerName, longest, mayStart,
                [&](std::uint64_t hash, std::string_view part) {
                  if ((nameLengths_ >> part.size() & 1) == 0) return;
                  const std::uint64_t mix = mixed(hash);
                  if (!mayHoldName(mix)) return;
                  const std::uint64_t at = latestOf(mix, part);
                  if (at != kNone && (latest == kNone || at > latest)) {
                    latest = at;
                  }
                });
  if (latest == kNone) return std::nullopt;
  return cityAt(latest);
}

std::uint64_t RecordIndex::latestOf(std::uint64_t mix,
                                    std::string_view name) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = mix & mask; slots_[slot] != kEmptySlot;
       slot = (slot + 1) & mask) {
    if (tagOf(slots_[slot]) != tagOf(mix)) continue;
    const std::uint64_t at = placeInSlot(slots_[slot]);
    if (nameAt(at) == name) return at;
  }
  return kNone;
}

void RecordIndex::place(std::uint64_t mix, std::uint64_t at) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = mix & mask;
  while (slots_[slot] != kEmptySlot) slot = (slot + 1) & mask;
  slots_[slot] = slotValue(mix, at);
  addToFilter(mix);
}

void RecordIndex::addToFilter(std::uint64_t mix) {
  nameBits_[(mix >> 12) & (nameBits_.size() - 1)] |= filterBits(mix);
}

void RecordIndex::grow() {
  const std::vector<std::uint64_t> slots = std::move(slots_);
  makeRoom(slots.size());
  for (const std::uint64_t slot : slots) {
    if (slot == kEmptySlot) continue;
    const std::uint64_t at = placeInSlot(slot);
    place(mixed(hashOf(nameAt(at))), at);
  }
}

void RecordIndex::makeRoom(std::size_t names) {
  // Slots at most half full; 16 filter bits per name, two of them set.
  std::size_t slots = kLeastSlots;
  while (slots < 2 * names) slots *= 2;
  slots_.assign(slots, kEmptySlot);
  nameBits_.assign(slots / 8, 0);
}

void RecordIndex::makeTextRoom(std::size_t records) {
  if (records > (kMostTexts - textsSize_) / kMostTextsPerRecord) {
    throw std::bad_alloc();
  }
  const std::size_t needed =
      textsSize_ + records * kMostTextsPerRecord + kTextsSlack;
  if (needed <= textsRoom_) return;
  const std::size_t room = std::max(needed, 2 * textsRoom_);
  std::unique_ptr<char[]> texts(new char[room]);
  std::memcpy(texts.get(), texts_.get(), textsSize_);
  texts_ = std::move(texts);
  textsRoom_ = room;
}

bool RecordIndex::mayHoldName(std::uint64_t mix) const {
  const std::uint64_t bits = filterBits(mix);
  return (nameBits_[(mix >> 12) & (nameBits_.size() - 1)] & bits) == bits;
}

std::string_view RecordIndex::nameAt(std::uint64_t at) const {
  const char* texts = texts_.get() + at;
  return std::string_view(texts + kLengthBytes,
                          static_cast<unsigned char>(texts[0]));
}

std::string_view RecordIndex::cityAt(std::uint64_t at) const {
  const char* texts = texts_.get() + at;
  const std::size_t nameLength = static_cast<unsigned char>(texts[0]);
  return std::string_view(texts + kLengthBytes + nameLength,
                          static_cast<unsigned char>(texts[1]));
}

}  // namespace vextrel
