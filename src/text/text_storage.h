// The storage budget for the texts a run keeps (the call table's names,
// times and locations). A run past it ends with "Out of string space".
#ifndef VEXTREL_TEXT_TEXT_STORAGE_H_
#define VEXTREL_TEXT_TEXT_STORAGE_H_

#include <cstddef>

#include "text/text.h"

namespace vextrel {

// The bytes of kept text one run may hold: 64 MiB.
inline constexpr std::size_t kTextStorageBytes = std::size_t{64} << 20;

// Counts `bytes` more kept text into `used`; past kTextStorageBytes the run
// ends with "Out of string space".
void chargeTextStorage(std::size_t& used, std::size_t bytes,
                       const Where& where = Where::current());

}  // namespace vextrel

#endif  // VEXTREL_TEXT_TEXT_STORAGE_H_
