/*
 * Takes the stack size from the thread's address limits and detects wine at run time, as one
 * binary can run on either host.
 */
#include <windows.h>

#include "support/thread_stack.h"

namespace vextrel::testing {

std::size_t ownStackBytes() {
  ULONG_PTR low = 0;
  ULONG_PTR high = 0;
  GetCurrentThreadStackLimits(&low, &high);
  return static_cast<std::size_t>(high - low);
}

const char* whyStacksMayBeLarger() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  // Wine's ntdll exports this function and Windows' own does not.
  const bool underWine =
      ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
  return underWine ? "wine gives every stack a megabyte" : nullptr;
}

}  // namespace vextrel::testing
