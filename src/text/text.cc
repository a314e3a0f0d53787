/*
 * Builds new texts from views of the arguments, or searches them, and leaves the arguments
 * unchanged. Counts arrive signed and are checked before the cast to std::size_t, which would turn
 * -1 into a huge length.
 */
#include "text/text.h"

#include <cstddef>

#include "base/failure.h"
#include "base/failure_messages.h"

namespace vextrel {

namespace {

// Rejects a count below 0 or one that would make a text too long.
std::size_t checkedCount(long count, const Where& where) {
  if (count < 0 || count > kMaxTextLength) {
    fail(msg::kIllegalFunctionCall, where);
  }
  return static_cast<std::size_t>(count);
}

}  // namespace

long findText(std::string_view haystack, std::string_view needle) {
  // An empty needle is found at offset 0, which would give 1 here too.
  if (haystack.empty()) return 0;
  const std::size_t found = haystack.find(needle);
  if (found == std::string_view::npos) return 0;
  return static_cast<long>(found) + 1;
}

Text leftText(std::string_view text, long count, const Where& where) {
  if (count < 0) fail(msg::kIllegalFunctionCall, where);
  // substr stops at the end of the text, so a larger count needs no check.
  return Text(text.substr(0, static_cast<std::size_t>(count)));
}

Text rightText(std::string_view text, long count, const Where& where) {
  if (count < 0) fail(msg::kIllegalFunctionCall, where);
  const std::size_t wanted = static_cast<std::size_t>(count);
  // Keeps the subtraction below from wrapping, as 3 - 10 would.
  if (wanted >= text.size()) return Text(text);
  return Text(text.substr(text.size() - wanted));
}

Text spaces(long count, const Where& where) {
  return Text(checkedCount(count, where), ' ');
}

Text repeatChar(long count, std::string_view character, const Where& where) {
  // Tested apart from the count, so a count of 0 is rejected too; front() needs a byte to return.
  if (character.empty()) fail(msg::kIllegalFunctionCall, where);
  return Text(checkedCount(count, where), character.front());
}

Text lowerText(std::string_view text) {
  Text lowered(text);
  for (char& byte : lowered) byte = lowerByte(byte);
  return lowered;
}

Text trimLeading(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  // substr would throw if given npos as its start.
  if (first == std::string_view::npos) return Text();
  return Text(text.substr(first));
}

Text joinText(std::string_view first, std::string_view second,
              const Where& where) {
  if (first.size() + second.size() > static_cast<std::size_t>(kMaxTextLength)) {
    fail(msg::kIllegalFunctionCall, where);
  }
  Text joined;
  joined.reserve(first.size() + second.size());
  joined.append(first);
  joined.append(second);
  return joined;
}

}  // namespace vextrel
