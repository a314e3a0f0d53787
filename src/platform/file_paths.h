// Where the files of a run are on the host, for what a person reads: the
// current directory, where the settings file is looked for, and the host
// path a DOS path of the settings leads to.
#ifndef VEXTREL_PLATFORM_FILE_PATHS_H_
#define VEXTREL_PLATFORM_FILE_PATHS_H_

#include <string>
#include <string_view>

#include "base/where.h"

namespace vextrel {

// The current directory as the host spells it (UTF-8 on Windows); "." when
// the host cannot tell.
std::string currentDirectory();

// The whole host path of `dosPath` as a run would open it, letter case found
// and drive map applied; fails as opening it would for a path that cannot
// lead to a file ("Path not found", "Bad file name", ...).
std::string hostPathFor(std::string_view dosPath,
                        const Where& where = Where::current());

}  // namespace vextrel

#endif  // VEXTREL_PLATFORM_FILE_PATHS_H_
