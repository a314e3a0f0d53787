/*
 * Keeps a caller-held byte total within the budget.
 */
#include "text/text_storage.h"

#include "base/failure.h"
#include "base/failure_messages.h"

namespace vextrel {

void chargeTextStorage(std::size_t& used, std::size_t bytes,
                       const Where& where) {
  // Subtracts rather than adds, so a huge `bytes` cannot wrap round.
  if (used > kTextStorageBytes || bytes > kTextStorageBytes - used) {
    fail(msg::kOutOfStringSpace, where);
  }
  used += bytes;
}

}  // namespace vextrel
