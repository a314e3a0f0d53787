// Windows keeps the environment in UTF-16: a value is given in code page
// 437, the bytes every text of the system is in.
#include <windows.h>

#include "platform/environment.h"
#include "platform/wide_text_windows.h"

namespace vextrel {

std::optional<std::string> environmentValue(const std::string& name) {
  const std::wstring wideName = wideFromCodePage437(name);
  // The room the value takes with its terminating null: 0 when unset.
  const DWORD room = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
  if (room <= 1) return std::nullopt;
  std::wstring value(room, L'\0');
  const DWORD length =
      GetEnvironmentVariableW(wideName.c_str(), value.data(), room);
  if (length == 0 || length >= room) return std::nullopt;
  value.resize(length);
  return codePage437FromWide(value);
}

bool environmentIsCodePage437() { return true; }

}  // namespace vextrel
