#include "users/record_index.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>

#include "logscan/byte_block.h"
#include "platform/memory_pages.h"

namespace vextrel {

namespace {

constexpr std::uint64_t kNone = ~std::uint64_t{0};
constexpr std::uint64_t kEmptySlot = 0;

// A slot keeps where texts_ holds a record in its low kPlaceBits, below the
// top bits of the name's mixed hash: texts_ holds less than 1 TiB. No
// record's texts begin at 0, so that no slot in use is kEmptySlot.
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

// The words of eight bytes of a name, in memory order.
constexpr std::size_t kNameWords = (RecordIndex::kLongestName + 7) / 8;
using NameWords = std::array<std::uint64_t, kNameWords>;

static_assert(std::endian::native == std::endian::little,
              "the first bytes of a word are its low bits");

// Odd multipliers for the words of a name, drawn once by splitmix64.
constexpr NameWords wordMultipliers() {
  NameWords multipliers{};
  std::uint64_t state = 0x5EED0F1A2B3C4D5Eull;
  for (std::uint64_t& multiplier : multipliers) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    multiplier = (z ^ (z >> 31)) | 1;
  }
  return multipliers;
}
constexpr NameWords kWordMultipliers = wordMultipliers();

// The words of the sizeof(NameWords) bytes at `bytes`.
NameWords wordsAt(const char* bytes) {
  NameWords words;
  std::memcpy(words.data(), bytes, sizeof words);
  return words;
}

// The mask of each number of first bytes of a word, 0 to 7.
constexpr std::array<std::uint64_t, 8> kFirstBytes = {
    0,          0xFF,         0xFFFF,         0xFFFFFF,
    0xFFFFFFFF, 0xFFFFFFFFFF, 0xFFFFFFFFFFFF, 0xFFFFFFFFFFFFFF,
};

// The hash of a name: the sum of its words, zero bytes after its end, each
// times the multiplier of its place. The products do not wait for one
// another, and the hash of a text of any length at a start of a caller's
// name follows from the words there.
std::uint64_t hashOfWords(const NameWords& words) {
  std::uint64_t hash = 0;
  for (std::size_t word = 0; word < kNameWords; ++word) {
    hash += words[word] * kWordMultipliers[word];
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

// The bucket of startQuads_ of a name that begins with the four bytes at
// `bytes`: multiplied by an odd number, all of them reach its top bits.
constexpr int kQuadBits = 14;
std::size_t quadOf(const char* bytes) {
  std::uint32_t quad;
  std::memcpy(&quad, bytes, sizeof quad);
  return static_cast<std::size_t>((quad * 0x9E3779B97F4A7C15ull) >>
                                  (64 - kQuadBits));
}

// Writes at `texts` the texts of `record`, the record with a name of
// `nameLength` bytes and a city of `cityLength`: the two lengths, then the
// name lower-cased, then the city. Gives the mixed hash of the name. Whole
// blocks are written, the name's zero bytes past its end, the city with
// whatever follows it in the record: up to kMostTextsPerRecord +
// kTextsSlack bytes, of which the next record's texts, or nothing that is
// read, go over what lies beyond its own.
std::uint64_t keepTexts(const char* record, std::size_t nameLength,
                        std::size_t cityLength, char* texts) {
  static_assert(2 * kByteBlockSize > RecordIndex::kLongestName);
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
  NameWords words;
  static_assert(sizeof words == sizeof low + sizeof high);
  std::memcpy(words.data(), &low, sizeof low);
  std::memcpy(words.data() + 2, &high, sizeof high);
  return mixed(hashOfWords(words));
}

}  // namespace

RecordIndex::RecordIndex(std::uint64_t records)
    : startQuads_(std::size_t{1} << kQuadBits) {
  const std::size_t expected =
      static_cast<std::size_t>(std::min(records, kMostReserved));
  // Room for a full-width name and city of each record, so the texts are
  // never copied as they grow; the pages never written cost nothing.
  textsRoom_ = textsSize_ + expected * kMostTextsPerRecord + kTextsSlack;
  texts_.reset(new char[textsRoom_]);
  makeRoom(expected);
}

// Inline in the loop over the records.
[[gnu::always_inline]] inline void RecordIndex::addHashed(const Added& added) {
  // The slots are searched from the hash on, up to an empty one.
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = added.mix & mask;
  for (; slots_[slot] != kEmptySlot; slot = (slot + 1) & mask) {
    if (tagOf(slots_[slot]) == tagOf(added.mix) &&
        nameAt(placeInSlot(slots_[slot])) == nameAt(added.at)) {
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

void RecordIndex::addRecords(const char* records, std::size_t count) {
  makeTextRoom(count);
  // Within the room reserveRun() made, which the thread reading ahead
  // relies on, this asks for no memory.
  added_.resize(count);
  // The members the loop changes, in locals: the texts' bytes, written as
  // bytes, could otherwise be any of them, and each would be read again.
  char* const texts = texts_.get();
  std::size_t textsSize = textsSize_;
  std::uint32_t nameLengths = nameLengths_;
  std::uint64_t* const startPairs = startPairs_.data();
  std::uint32_t* const startQuads = startQuads_.data();
  Added* const added = added_.data();
  const std::size_t mask = slots_.size() - 1;
  std::size_t taken = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const char* record = records + i * kUserRecordSize;
    const UserRecord fields = parseUserRecord(record);
    if (fields.name.empty()) continue;
    const std::size_t nameLength = fields.name.size();
    char* const kept = texts + textsSize;
    const std::uint64_t mix =
        keepTexts(record, nameLength, fields.city.size(), kept);
    nameLengths |= std::uint32_t{1} << nameLength;
    // A name of one byte sets the pair of its byte and a zero byte, and a
    // name of fewer than four bytes a bucket of its bytes and zero bytes,
    // which only let more texts through the filters.
    const std::size_t pair =
        pairBit(kept[kLengthBytes], kept[kLengthBytes + 1]);
    startPairs[pair / 64] |= std::uint64_t{1} << (pair % 64);
    startQuads[quadOf(kept + kLengthBytes)] |= std::uint32_t{1} << nameLength;
    added[taken++] = {mix, textsSize};
    textsSize += kLengthBytes + nameLength + fields.city.size();
    __builtin_prefetch(&slots_[mix & mask]);
    __builtin_prefetch(&nameBits_[filterWord(mix)]);
  }
  textsSize_ = textsSize;
  nameLengths_ = nameLengths;
  for (std::size_t i = 0; i < taken; ++i) addHashed(added[i]);
}

LowerCallerName::LowerCallerName(std::string_view name) : size_(name.size()) {
  if (name.size() > shortCopy_.size() - kPadding) {
    longCopy_.reset(new char[name.size() + kPadding]);
    bytes_ = longCopy_.get();
  } else {
    bytes_ = shortCopy_.data();
  }
  std::memcpy(bytes_, name.data(), name.size());
  std::memset(bytes_ + name.size(), 0, kPadding);
  // A block at a time, the last one into the zero bytes, which stay zero.
  static_assert(kPadding >= kByteBlockSize);
  for (std::size_t at = 0; at < name.size(); at += kByteBlockSize) {
    const ByteBlock lower = lowerBlock(loadBlock(bytes_ + at));
    std::memcpy(bytes_ + at, &lower, sizeof lower);
  }
}

std::optional<std::string_view> RecordIndex::cityFor(
    const LowerCallerName& callerName) const {
  if (nameLengths_ == 0) return std::nullopt;
  static_assert(LowerCallerName::kPadding >= sizeof(NameWords));
  const std::string_view lowerName = callerName.text();
  const char* name = lowerName.data();
  std::uint64_t latest = kNone;
  for (std::size_t start = 0; start < lowerName.size(); ++start) {
    const char* at = name + start;
    std::uint32_t lengths = lengthsAt(at, lowerName.size() - start);
    if (lengths == 0) continue;
    // The hashes of the words before each word.
    const NameWords words = wordsAt(at);
    std::array<std::uint64_t, kNameWords> before;
    before[0] = 0;
    for (std::size_t word = 1; word < kNameWords; ++word) {
      before[word] =
          before[word - 1] + words[word - 1] * kWordMultipliers[word - 1];
    }
    for (; lengths != 0; lengths &= lengths - 1) {
      const std::size_t length =
          static_cast<std::size_t>(std::countr_zero(lengths));
      const std::size_t last = length / 8;
      const std::uint64_t mix =
          mixed(before[last] + (words[last] & kFirstBytes[length % 8]) *
                                   kWordMultipliers[last]);
      if (!mayHoldName(mix)) continue;
      const std::uint64_t found = latestOf(mix, std::string_view(at, length));
      if (found != kNone && (latest == kNone || found > latest)) {
        latest = found;
      }
    }
  }
  if (latest == kNone) return std::nullopt;
  return cityAt(latest);
}

std::uint32_t RecordIndex::lengthsAt(const char* at,
                                     std::size_t remaining) const {
  // Bits 1 to the most bytes a name at `at` can have.
  const std::size_t most = std::min(remaining, kLongestName);
  std::uint32_t lengths = nameLengths_ & ((std::uint32_t{2} << most) - 2);
  // The bytes past the end are zero bytes, which begin no name: the filters
  // of the first two and four bytes need no test of the bytes remaining.
  if (!holdsBit(startPairs_, pairBit(at[0], at[1]))) lengths &= 0b10;
  return lengths & (0b1110 | startQuads_[quadOf(at)]);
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
  nameBits_[filterWord(mix)] |= filterBits(mix);
}

std::size_t RecordIndex::filterWord(std::uint64_t mix) const {
  return (mix >> 12) & (nameBits_.size() - 1);
}

void RecordIndex::grow() {
  const ZeroWords slots = std::move(slots_);
  makeRoom(slots.size());
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const std::uint64_t slot = slots[i];
    if (slot == kEmptySlot) continue;
    const std::uint64_t at = placeInSlot(slot);
    const std::string_view name = nameAt(at);
    NameWords words{};
    std::memcpy(words.data(), name.data(), name.size());
    place(mixed(hashOfWords(words)), at);
  }
}

void RecordIndex::makeRoom(std::size_t names) {
  // Slots at most half full; 16 filter bits per name, two of them set.
  std::size_t slots = kLeastSlots;
  while (slots < 2 * names) slots *= 2;
  static_assert(kEmptySlot == 0, "the slots begin empty");
  slots_ = ZeroWords(slots);
  nameBits_ = ZeroWords(slots / 8);
}

void RecordIndex::makeTextRoom(std::size_t records) {
  if (records > (kMostTexts - textsSize_) / kMostTextsPerRecord) {
    throw std::bad_alloc();
  }
  const std::size_t needed =
      textsSize_ + records * kMostTextsPerRecord + kTextsSlack;
  if (needed > textsRoom_) {
    const std::size_t room = std::max(needed, 2 * textsRoom_);
    std::unique_ptr<char[]> texts(new char[room]);
    preparePages(texts.get(), needed);
    std::memcpy(texts.get(), texts_.get(), textsSize_);
    texts_ = std::move(texts);
    textsRoom_ = room;
    textsPrepared_ = needed;
  }
  // The pages the texts of these records may take, all at once.
  if (needed > textsPrepared_) {
    preparePages(texts_.get() + textsPrepared_, needed - textsPrepared_);
    textsPrepared_ = needed;
  }
}

RecordIndex::ZeroWords::ZeroWords(std::size_t count)
    : words_(static_cast<std::uint64_t*>(
          std::calloc(count, sizeof(std::uint64_t)))),
      size_(count) {
  if (words_ == nullptr) throw std::bad_alloc();
  // Slots and filter bits are written all over: every page of a large
  // index's is needed.
  preparePages(words_.get(), count * sizeof(std::uint64_t));
}

void RecordIndex::ZeroWords::Release::operator()(std::uint64_t* words) const {
  std::free(words);
}

bool RecordIndex::mayHoldName(std::uint64_t mix) const {
  const std::uint64_t bits = filterBits(mix);
  return (nameBits_[filterWord(mix)] & bits) == bits;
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
