// Host paths of Windows: either slash separates, and a drive's "X:" may
// stand before a name relative to that drive's current directory.
#include "platform/host_path.h"

namespace vextrel {

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool startsWithDrive(std::string_view path) {
  return path.size() >= 2 && path[1] == ':';
}

// Where the last component of `path` starts: after its last separator, or
// after the "X:" of a path relative to a drive's current directory.
std::size_t nameStart(std::string_view path) {
  const std::size_t separator = path.find_last_of("\\/");
  if (separator != std::string_view::npos) return separator + 1;
  return startsWithDrive(path) ? 2 : 0;
}

}  // namespace

std::string directoryOf(const std::string& path) {
  const std::size_t start = nameStart(path);
  if (start == 0) return ".";
  // "X:" alone, a root ("\", "X:\") keeps what names it.
  const bool root = start == 1 || (start == 3 && startsWithDrive(path));
  if (!isSeparator(path[start - 1]) || root) return path.substr(0, start);
  return path.substr(0, start - 1);
}

std::string nameOf(const std::string& path) {
  return path.substr(nameStart(path));
}

std::string joinedPath(const std::string& directory, std::string_view name) {
  if ((!name.empty() && isSeparator(name.front())) || startsWithDrive(name)) {
    return std::string(name);
  }
  if (directory.empty() || isSeparator(directory.back()) ||
      directory.back() == ':') {
    return directory + std::string(name);
  }
  return directory + "\\" + std::string(name);
}

}  // namespace vextrel
