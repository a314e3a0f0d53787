// Host paths taken apart and joined, as the files of a run need them.
#ifndef VEXTREL_PLATFORM_HOST_PATH_H_
#define VEXTREL_PLATFORM_HOST_PATH_H_

#include <string>
#include <string_view>

namespace vextrel {

// The directory part of host path `path`, "." when it has none.
std::string directoryOf(const std::string& path);

// The last component of host path `path`.
std::string nameOf(const std::string& path);

// `name` inside `directory`; `name` itself when it is absolute.
std::string joinedPath(const std::string& directory, std::string_view name);

}  // namespace vextrel

#endif  // VEXTREL_PLATFORM_HOST_PATH_H_
