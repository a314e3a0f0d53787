// The kinds of line in the caller log, told by a keyword anywhere in the line.
#ifndef VEXTREL_LOGSCAN_LINE_KIND_H_
#define VEXTREL_LOGSCAN_LINE_KIND_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

namespace vextrel {

// In the order the kinds are tested: a line is of the first kind that fits.
enum class LineKind {
  kSeparator,    // exactly 40 "*"
  kLogon,        // "logged on"
  kDownload,     // "Downloaded file:"
  kUpload,       // "Uploaded file:"
  kMessage,      // "Entered message"
  kNewUser,      // "NEW USER added"
  kCarrierLoss,  // "Loss of carrier detected"
  kLogoff,       // "logged off"
  kBadPassword,  // "Incorrect password attempt"
  kIgnored,      // none of the above
};

// A line's kind and where its keyword first stands.
struct LineClass {
  LineKind kind = LineKind::kIgnored;
  long keywordPosition = 0;  // 1-based; 0 for a separator or ignored line
};

// A keyword and the kind of the lines it stands in.
struct Keyword {
  std::string_view text;
  LineKind kind;
};

// In the order of their kinds. No keyword is the start of another, so at
// most one starts at any place of a line.
inline constexpr std::array<Keyword, 8> kKeywords = {{
    {"logged on", LineKind::kLogon},
    {"Downloaded file:", LineKind::kDownload},
    {"Uploaded file:", LineKind::kUpload},
    {"Entered message", LineKind::kMessage},
    {"NEW USER added", LineKind::kNewUser},
    {"Loss of carrier detected", LineKind::kCarrierLoss},
    {"logged off", LineKind::kLogoff},
    {"Incorrect password attempt", LineKind::kBadPassword},
}};

// The kind of `line`.
LineClass classifyLine(std::string_view line);

// The kind whose keyword starts at `place` (0-based) of `line`, else
// kIgnored.
inline LineKind keywordAt(std::string_view line, std::size_t place);

// Takes in the keyword of `kind` found at `place` (0-based) of a line:
// it decides when it comes before the kind found so far. Places taken in
// from left to right leave `found` at the first place of the line's kind.
inline void keepKeyword(LineKind kind, std::size_t place, LineClass& found) {
  if (kind < found.kind) found = {kind, static_cast<long>(place) + 1};
}

namespace internal {

// True when keyword number kIndex starts `rest`; with its text known at
// compile time, the test is a byte compare and a few word compares.
template <std::size_t kIndex>
bool startsWithKeyword(std::string_view rest) {
  constexpr std::string_view text = kKeywords[kIndex].text;
  return rest.size() >= text.size() && rest[0] == text[0] &&
         std::memcmp(rest.data(), text.data(), text.size()) == 0;
}

template <std::size_t... kIndexes>
LineKind kindStartingAt(std::string_view rest,
                        std::index_sequence<kIndexes...>) {
  LineKind kind = LineKind::kIgnored;
  (void)((startsWithKeyword<kIndexes>(rest) &&
          (kind = kKeywords[kIndexes].kind, true)) ||
         ...);
  return kind;
}

}  // namespace internal

inline LineKind keywordAt(std::string_view line, std::size_t place) {
  return internal::kindStartingAt(line.substr(place),
                                  std::make_index_sequence<kKeywords.size()>());
}

// True when `line` is a separator line.
inline bool isSeparatorLine(std::string_view line) {
  constexpr std::string_view kSeparator =
      "****************************************";
  // Word by word, as a compare of this size would call memcmp.
  constexpr std::size_t kWord = sizeof(std::uint64_t);
  static_assert(kSeparator.size() % kWord == 0);
  if (line.size() != kSeparator.size()) return false;
  for (std::size_t at = 0; at < kSeparator.size(); at += kWord) {
    std::uint64_t word;
    std::uint64_t stars;
    std::memcpy(&word, line.data() + at, kWord);
    std::memcpy(&stars, kSeparator.data() + at, kWord);
    if (word != stars) return false;
  }
  return true;
}

}  // namespace vextrel

#endif  // VEXTREL_LOGSCAN_LINE_KIND_H_
