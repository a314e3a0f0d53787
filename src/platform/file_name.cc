/*
 * Scans a path byte by byte and words the first fault found; a path is valid when no fault comes
 * back.
 */
#include "platform/file_name.h"

#include <cstddef>

namespace vextrel {

namespace {

constexpr std::string_view kForbiddenCharacters = "*?\"+,:;<=>[]|";

bool isAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

bool isValidFileName(std::string_view path) {
  return fileNameFault(path).empty();
}

std::string fileNameFault(std::string_view path) {
  for (std::size_t i = 0; i < path.size(); ++i) {
    // Unsigned, so that bytes from 128 up do not turn negative and pass for control characters.
    const unsigned char byte = static_cast<unsigned char>(path[i]);
    if (byte < 32) {
      return "a DOS name may hold no control character, and it holds byte " +
             std::to_string(byte) + (byte == 9 ? " (a tab)" : "");
    }
    // In "C:X" the colon at index 1 follows a letter and passes; in "1:X" it falls through and is
    // refused.
    if (path[i] == ':' && i == 1 && isAsciiLetter(path[0])) continue;
    if (kForbiddenCharacters.find(path[i]) != std::string_view::npos) {
      return std::string("a DOS name may not hold \"") + path[i] +
             (path[i] == ':' ? "\" but right after a drive letter" : "\"");
    }
  }
  return "";
}

}  // namespace vextrel
