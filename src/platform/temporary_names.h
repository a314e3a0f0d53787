// The hidden names of the temporary files that a bulletin's replacement is
// written to, the same on every host.
#ifndef VEXTREL_PLATFORM_TEMPORARY_NAMES_H_
#define VEXTREL_PLATFORM_TEMPORARY_NAMES_H_

#include <string>
#include <string_view>

namespace vextrel {

// A new hidden name beside `target` for its replacement while it is written:
// ".NAME.xxxxxx" with six random letters and digits.
std::string temporaryNameFor(const std::string& target);

// True when `name` has the form temporaryNameFor gives a file `targetName`.
bool isTemporaryNameOf(std::string_view name, std::string_view targetName);

}  // namespace vextrel

#endif  // VEXTREL_PLATFORM_TEMPORARY_NAMES_H_
