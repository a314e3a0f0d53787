/*
 * Splits and joins host paths as plain text at the last '/', without asking the file system.
 */
#include "platform/host_path.h"

namespace vextrel {

std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // The root keeps its slash: "/TODAY.BBS" gives "/", where cutting before the slash would leave
  // an empty string.
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string joinedPath(const std::string& directory, std::string_view name) {
  if (name.starts_with('/')) return std::string(name);
  if (directory.ends_with('/')) return directory + std::string(name);
  return directory + "/" + std::string(name);
}

}  // namespace vextrel
