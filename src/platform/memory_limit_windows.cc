#include <windows.h>

#include "platform/memory_limit.h"

namespace vextrel {

bool memoryIsLimited() {
  // A job the process runs in may limit the memory of each process or of
  // the job as a whole.
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  if (!QueryInformationJobObject(nullptr, JobObjectExtendedLimitInformation,
                                 &limits, sizeof limits, nullptr)) {
    return false;
  }
  const DWORD memoryLimits =
      JOB_OBJECT_LIMIT_PROCESS_MEMORY | JOB_OBJECT_LIMIT_JOB_MEMORY;
  return (limits.BasicLimitInformation.LimitFlags & memoryLimits) != 0;
}

}  // namespace vextrel
