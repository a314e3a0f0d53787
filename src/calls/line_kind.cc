#include "calls/line_kind.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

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

// A line is searched through a window as long as the shortest keyword, for
// keywords that start where the window starts. The last two bytes of the
// window tell how far it may move on: most pairs of bytes stand in no
// keyword, and the window then passes over kWindow - 1 bytes at once.
constexpr std::size_t kWindow = [] {
  std::size_t shortest = kKeywords[0].text.size();
  for (const Keyword& keyword : kKeywords) {
    shortest = std::min(shortest, keyword.text.size());
  }
  return shortest;
}();

// The two bytes that end the window, as one number.
constexpr std::size_t pairAt(std::string_view text, std::size_t end) {
  return std::size_t{static_cast<unsigned char>(text[end - 1])} << 8 |
         static_cast<unsigned char>(text[end]);
}

// For each pair of bytes that ends the window, how far the window may move
// on without passing over the start of a keyword: 0 when a keyword may start
// right at the window, kWindow - 1 for a pair that stands in no keyword's
// first kWindow bytes.
constexpr std::array<std::uint8_t, 65536> kShifts = [] {
  std::array<std::uint8_t, 65536> shifts{};
  shifts.fill(kWindow - 1);
  for (const Keyword& keyword : kKeywords) {
    for (std::size_t end = 1; end < kWindow; ++end) {
      std::uint8_t& shift = shifts[pairAt(keyword.text, end)];
      shift = std::min<std::uint8_t>(shift, kWindow - 1 - end);
    }
  }
  return shifts;
}();

constexpr std::string_view kSeparator =
    "****************************************";

// With its length known, the comparison is a few word compares in place.
bool isSeparator(std::string_view line) {
  return line.size() == kSeparator.size() &&
         std::memcmp(line.data(), kSeparator.data(), kSeparator.size()) == 0;
}

}  // namespace

LineClass classifyLine(std::string_view line) {
  if (isSeparator(line)) return {LineKind::kSeparator, 0};
  LineClass found;
  // Every place a keyword may start is reached from left to right, so the
  // first place found for a kind is its first in the line.
  for (std::size_t end = kWindow - 1; end < line.size();) {
    const std::size_t shift = kShifts[pairAt(line, end)];
    if (shift != 0) {
      end += shift;
      continue;
    }
    const std::size_t start = end + 1 - kWindow;
    const std::string_view rest = line.substr(start);
    // Keywords are tried in their order, and only those that would decide
    // before the kind found so far.
    for (const Keyword& keyword : kKeywords) {
      if (keyword.kind >= found.kind) break;
      if (rest.starts_with(keyword.text)) {
        found = {keyword.kind, static_cast<long>(start) + 1};
        break;
      }
    }
    // Nothing can come before a logon.
    if (found.kind == LineKind::kLogon) return found;
    ++end;
  }
  return found;
}

}  // namespace vextrel
