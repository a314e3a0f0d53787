// The rule of a valid file name, which is the same on every host: what a
// path that a DOS program could open may hold.
#ifndef VEXTREL_PLATFORM_FILE_NAME_H_
#define VEXTREL_PLATFORM_FILE_NAME_H_

#include <string>
#include <string_view>

namespace vextrel {

// True when `path` is a valid file name: no byte below 32, none of
// * ? " + , : ; < = > [ ] |, a colon only right after a leading drive letter.
bool isValidFileName(std::string_view path);

// Why `path` is no valid file name, in words; "" when it is one (as the
// empty path is, which names no file).
std::string fileNameFault(std::string_view path);

}  // namespace vextrel

#endif  // VEXTREL_PLATFORM_FILE_NAME_H_
