#include "calls/line_kind.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace vextrel {

namespace {

struct Keyword {
  std::string_view text;
  LineKind kind;
};

// In the order of their kinds, so a lower index decides first.
constexpr std::array<Keyword, 8> kKeywords = {{
    {"logged on", LineKind::kLogon},
    {"Downloaded file:", LineKind::kDownload},
    {"Uploaded file:", LineKind::kUpload},
    {"Entered message", LineKind::kMessage},
    {"NEW USER added", LineKind::kNewUser},
    {"Loss of carrier detected", LineKind::kCarrierLoss},
    {"logged off", LineKind::kLogoff},
    {"Incorrect password attempt", LineKind::kBadPassword},
}};

// For each byte, the keywords (bit i for kKeywords[i]) that start with it.
constexpr std::array<std::uint8_t, 256> kKeywordsByFirstByte = [] {
  std::array<std::uint8_t, 256> table{};
  for (std::size_t i = 0; i < kKeywords.size(); ++i) {
    const auto first = static_cast<unsigned char>(kKeywords[i].text.front());
    table[first] |= static_cast<std::uint8_t>(1u << i);
  }
  return table;
}();

constexpr std::size_t kSeparatorLength = 40;

bool isSeparator(std::string_view line) {
  return line.size() == kSeparatorLength &&
         line.find_first_not_of('*') == std::string_view::npos;
}

// True when `keyword` stands in `line` at index `i`, whose byte is already
// known to be the keyword's first; the second byte rules out most candidates
// before the whole keyword is compared.
bool standsAt(std::string_view line, std::size_t i, std::string_view keyword) {
  return line.size() - i >= keyword.size() && line[i + 1] == keyword[1] &&
         line.compare(i, keyword.size(), keyword) == 0;
}

}  // namespace

LineClass classifyLine(std::string_view line) {
  if (isSeparator(line)) return {LineKind::kSeparator, 0};
  LineClass found;
  for (std::size_t i = 0; i < line.size(); ++i) {
    unsigned candidates =
        kKeywordsByFirstByte[static_cast<unsigned char>(line[i])];
    while (candidates != 0) {
      const Keyword& keyword = kKeywords[std::countr_zero(candidates)];
      candidates &= candidates - 1;
      if (keyword.kind < found.kind && standsAt(line, i, keyword.text)) {
        found = {keyword.kind, static_cast<long>(i) + 1};
        // Nothing can come before a logon.
        if (found.kind == LineKind::kLogon) return found;
      }
    }
  }
  return found;
}

}  // namespace vextrel
