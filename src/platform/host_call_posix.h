// One POSIX file call as the platform performs every one: the fault hook may
// fail it first, and an interrupted call is made again. POSIX builds only.
#ifndef VEXTREL_PLATFORM_HOST_CALL_POSIX_H_
#define VEXTREL_PLATFORM_HOST_CALL_POSIX_H_

#include <sys/types.h>

#include <cerrno>
#include <string_view>

#include "platform/fault_hook.h"

namespace vextrel {

// Performs the host call `call` of `operation`, again as long as it is
// interrupted. The fault hook, asked under `hookPath` before every try, may
// fail it instead. Gives the call's result: -1 with errno set on failure.
template <typename Call>
ssize_t hostCall(FileOperation operation, std::string_view hookPath,
                 Call call) {
  for (;;) {
    ssize_t result;
    if (const int fault = injectedFault(operation, hookPath)) {
      errno = fault;
      result = -1;
    } else {
      result = call();
    }
    if (result >= 0 || errno != EINTR) return result;
  }
}

}  // namespace vextrel

#endif  // VEXTREL_PLATFORM_HOST_CALL_POSIX_H_
