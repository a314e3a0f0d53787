// The hidden names of the temporary files that a bulletin's replacement is
// written to, the same on every host: ".NAME.~" with ten random letters and
// digits, a check character and "~", a form no one gives a file by hand. A
// bulletin's name is cut short in its temporaries' names where the whole of
// it would make them longer than a file name may be, so that a temporary's
// name fits whenever the bulletin's does.
#ifndef VEXTREL_PLATFORM_TEMPORARY_NAMES_H_
#define VEXTREL_PLATFORM_TEMPORARY_NAMES_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace vextrel {

// The longest file name, in bytes, whose temporaries' names fit: those of
// Linux, and the 255 UTF-16 units of Windows, which hold 255 bytes of UTF-8.
inline constexpr std::size_t kLongestFileName = 255;

// A new hidden name beside `target` for its replacement while it is written.
std::string temporaryNameFor(const std::string& target);

// The part of `targetName` that its temporaries' names repeat after their
// dot: all of it, or as much as leaves room for the rest of their name.
std::string_view temporaryStemOf(std::string_view targetName);

// True when `name` has the form temporaryNameFor gives a file `targetName`.
bool isTemporaryNameOf(std::string_view name, std::string_view targetName);

}  // namespace vextrel

#endif  // VEXTREL_PLATFORM_TEMPORARY_NAMES_H_
