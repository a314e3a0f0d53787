// The process's current directory, where the settings file is looked for.
#ifndef VEXTREL_PLATFORM_WORKING_DIRECTORY_H_
#define VEXTREL_PLATFORM_WORKING_DIRECTORY_H_

#include <string>

namespace vextrel {

// The current directory as the host spells it (UTF-8 on Windows); "." when
// the host cannot tell.
std::string currentDirectory();

}  // namespace vextrel

#endif  // VEXTREL_PLATFORM_WORKING_DIRECTORY_H_
