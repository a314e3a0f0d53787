/*
 * Builds and recognises temporaries' names from one layout: a dot, the stem, then a suffix of
 * fixed length. temporaryNameFor and isTemporaryNameOf share temporaryStemOf, checkOf and the
 * constants, so that the one accepts what the other makes. A change to any of these could leave
 * temporaries already on disk unrecognised.
 */
#include "platform/temporary_names.h"

#include <algorithm>
#include <cstdint>
#include <random>

#include "platform/host_path.h"

namespace vextrel {

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kRandomLength = 10;

// What follows the stem: ".~", the random part, its check and "~".
constexpr std::string_view kOpening = ".~";
constexpr char kClosing = '~';
// 2 + 10 + 1 + 1 = 14 bytes, which with the leading dot leaves 255 - 15 = 240 for the stem.
constexpr std::size_t kSuffixLength =
    kOpening.size() + kRandomLength + 1 + sizeof kClosing;

// The most bytes of the bulletin's name that a temporary's name repeats.
constexpr std::size_t kLongestStem = kLongestFileName - 1 - kSuffixLength;

std::string randomPart() {
  // Seeded once, on the first call; later calls go on with its sequence.
  static std::mt19937 engine{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
  std::string part;
  for (std::size_t i = 0; i < kRandomLength; ++i)
    part += kAlphabet[pick(engine)];
  return part;
}

// The character that a random part is checked by (FNV-1a).
char checkOf(std::string_view random) {
  std::uint32_t hash = 2166136261u;
  for (const char c : random) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  }
  return kAlphabet[hash % kAlphabet.size()];
}

bool isContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::string temporaryNameFor(const std::string& target) {
  const std::string name = nameOf(target);
  const std::string random = randomPart();
  return target.substr(0, target.size() - name.size()) + "." +
         std::string(temporaryStemOf(name)) + std::string(kOpening) + random +
         checkOf(random) + kClosing;
}

std::string_view temporaryStemOf(std::string_view targetName) {
  std::size_t length = std::min(targetName.size(), kLongestStem);
  // A character of UTF-8 (a host path's) is kept whole or left out.
  while (length > 0 && length < targetName.size() &&
         isContinuationByte(targetName[length])) {
    // targetName[length] is the first byte left out. With a two-byte character at 239 and 240, the
    // cut at 240 falls on its second byte and moves back to 239.
    --length;
  }
  return targetName.substr(0, length);
}

bool isTemporaryNameOf(std::string_view name, std::string_view targetName) {
  const std::string_view stem = temporaryStemOf(targetName);
  // The exact size is settled first, so that the suffix below is 14 bytes long and its slices and
  // index stay in range.
  if (name.size() != 1 + stem.size() + kSuffixLength ||
      !name.starts_with('.') || name.substr(1, stem.size()) != stem) {
    return false;
  }
  const std::string_view suffix = name.substr(1 + stem.size());
  const std::string_view random = suffix.substr(kOpening.size(), kRandomLength);
  return suffix.starts_with(kOpening) && suffix.ends_with(kClosing) &&
         random.find_first_not_of(kAlphabet) == std::string_view::npos &&
         suffix[kOpening.size() + kRandomLength] == checkOf(random);
}

}  // namespace vextrel
