/*
 * Settles separators first, then scans left to right, comparing keywords only at bytes that can
 * begin one.
 */
#include "logscan/line_kind.h"

namespace vextrel {

namespace {

// The first bytes of the keywords.
constexpr std::array<bool, 256> kKeywordFirstBytes = [] {
  std::array<bool, 256> first{};
  for (const Keyword& keyword : kKeywords) {
    first[static_cast<unsigned char>(keyword.text[0])] = true;
  }
  return first;
}();

}  // namespace

LineClass classifyLine(std::string_view line) {
  if (isSeparatorLine(line)) return {LineKind::kSeparator, 0};
  LineClass found;
  for (std::size_t place = 0; place < line.size(); ++place) {
    if (kKeywordFirstBytes[static_cast<unsigned char>(line[place])]) {
      // The scan goes on after a match: in "logged off, then logged on" the later kLogon replaces
      // kLogoff.
      keepKeyword(keywordAt(line, place), place, found);
    }
  }
  return found;
}

}  // namespace vextrel
