/*
 * Judges by the soft address-space limit alone; a failed query counts as limited.
 */
#include "platform/memory_limit.h"

#include <sys/resource.h>

namespace vextrel {

bool memoryIsLimited() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0) return true;
  return limit.rlim_cur != RLIM_INFINITY;
}

}  // namespace vextrel
