#include "platform/dos_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <vector>

#include "base/failure.h"
#include "base/failure_messages.h"
#include "platform/environment.h"
#include "platform/file_failure.h"
#include "platform/file_name.h"

namespace vextrel {

namespace {

bool isAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char upperAscii(char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upperAscii(a[i]) != upperAscii(b[i])) return false;
  }
  return true;
}

bool startsWithDrive(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' && isAsciiLetter(path[0]);
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// The host directory drive `letter` is mapped to, if any.
std::optional<std::string> driveDirectory(char letter) {
  return environmentValue(std::string("VEXTREL_DRIVE_") + upperAscii(letter));
}

// `dosPath` as a host path before any letter case is matched: the drive
// replaced by its directory and every backslash made a slash.
std::string hostSpelling(std::string_view dosPath, const Where& where) {
  std::string host;
  if (startsWithDrive(dosPath)) {
    const std::string_view rest = dosPath.substr(2);
    const bool fromRoot = !rest.empty() && isSeparator(rest.front());
    const std::optional<std::string> directory = driveDirectory(dosPath[0]);
    if (!directory) {
      const std::string drive = {upperAscii(dosPath[0]), ':'};
      fail(fromRoot ? msg::kPathNotFound : msg::kDeviceUnavailable,
           {std::string(dosPath), "",
            "DOS drive " + drive + " is not mapped (set VEXTREL_DRIVE_" +
                drive.front() + " to the host directory of drive " + drive +
                ")"},
           where);
    }
    // The current directory of a mapped drive is its mapped directory.
    host = *directory + "/" + std::string(rest);
  } else {
    host = std::string(dosPath);
  }
  for (char& c : host) {
    if (c == '\\') c = '/';
  }
  return host;
}

std::vector<std::string> splitComponents(std::string_view path) {
  std::vector<std::string> components;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    components.emplace_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return components;
}

// The first name in byte order in `directory` equal to `name` but for
// letter case, or nothing when there is none or it cannot be read.
std::optional<std::string> caseInsensitiveMatch(const std::string& directory,
                                                std::string_view name) {
  DIR* listing = opendir(directory.c_str());
  if (listing == nullptr) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* entry = readdir(listing)) {
    const std::string_view candidate = entry->d_name;
    if (sameIgnoringCase(candidate, name) && (!best || candidate < *best)) {
      best = std::string(candidate);
    }
  }
  closedir(listing);
  return best;
}

// The host path of `name` inside `parent` ("" for the current directory).
std::string joinHost(const std::string& parent, std::string_view name) {
  if (parent.empty()) return std::string(name);
  if (parent.back() == '/') return parent + std::string(name);
  return parent + "/" + std::string(name);
}

// The name of the entry of `parent` that `name` refers to: `name` itself
// when it exists as written, else its case-insensitive match, else nothing.
std::optional<std::string> existingName(const std::string& parent,
                                        const std::string& name,
                                        const Where& where) {
  struct stat status;
  if (lstat(joinHost(parent, name).c_str(), &status) == 0) return name;
  if (errno == ENAMETOOLONG) {
    fail(msg::kBadFileName,
         {"", joinHost(parent, name), hostErrorText(ENAMETOOLONG)}, where);
  }
  return caseInsensitiveMatch(parent.empty() ? "." : parent, name);
}

bool isDirectory(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool isSpecialName(std::string_view name) {
  return name.empty() || name == "." || name == "..";
}

}  // namespace

std::string resolveDosPath(std::string_view dosPath, const Where& where) {
  if (const std::string fault =
          dosPath.empty() ? "the name is empty" : fileNameFault(dosPath);
      !fault.empty()) {
    fail(msg::kBadFileName, {std::string(dosPath), "", fault}, where);
  }
  const std::string spelled = hostSpelling(dosPath, where);
  const std::vector<std::string> components = splitComponents(spelled);
  // An absolute path's first component is the empty name before its "/".
  std::string resolved = spelled.front() == '/' ? "/" : "";
  for (std::size_t i = 0; i < components.size(); ++i) {
    const std::string& component = components[i];
    const bool last = i + 1 == components.size();
    if (component.empty() && !last) continue;
    std::string name = component;
    if (!isSpecialName(component)) {
      const std::optional<std::string> found =
          existingName(resolved, component, where);
      if (found) {
        name = *found;
      } else if (!last) {
        fail(msg::kPathNotFound,
             {std::string(dosPath), "",
              "no directory " + name + " in " +
                  (resolved.empty() ? "the current directory" : resolved)},
             where);
      }
    }
    if (!last && !isDirectory(joinHost(resolved, name))) {
      fail(msg::kPathNotFound,
           {std::string(dosPath), "",
            joinHost(resolved, name) + " is no directory"},
           where);
    }
    resolved = joinHost(resolved, name);
  }
  return resolved;
}

}  // namespace vextrel
