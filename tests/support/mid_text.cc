/*
 * Cuts a field by a position counted from 1, refusing bad numbers before they are cast to
 * unsigned.
 */
#include "support/mid_text.h"

#include <cstddef>

#include "base/failure.h"
#include "base/failure_messages.h"

namespace vextrel::testing {

Text midText(std::string_view text, long start, long count,
             const Where& where) {
  if (count < 0 || start < 1) fail(msg::kIllegalFunctionCall, where);
  const std::size_t offset = static_cast<std::size_t>(start) - 1;
  // substr throws for an offset past the end, so such a start gives an empty text here; a count
  // that is too long is cut short by substr.
  if (offset >= text.size()) return Text();
  return Text(text.substr(offset, static_cast<std::size_t>(count)));
}

}  // namespace vextrel::testing
