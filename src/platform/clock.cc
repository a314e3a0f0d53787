#include "platform/clock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "base/failure.h"
#include "base/failure_messages.h"
#include "platform/fault_hook.h"
#include "platform/file_errors.h"
#include "platform/host_call_posix.h"

namespace vextrel {

namespace {

// The C library's zone files: /etc/localtime without TZ, and those a TZ
// names relative to TZDIR, else to this directory.
constexpr std::string_view kLocalZone = "/etc/localtime";
constexpr std::string_view kZoneDirectory = "/usr/share/zoneinfo";

// The file the C library reads the zone from, as it finds it (tzset(3)), or
// nothing for a TZ of "", which is UTC.
std::optional<std::string> zoneFile() {
  const char* variable = std::getenv("TZ");
  if (variable == nullptr) return std::string(kLocalZone);
  std::string_view zone = variable;
  if (zone.empty()) return std::nullopt;
  if (zone.starts_with(':')) zone.remove_prefix(1);
  if (zone.empty()) return std::string(kLocalZone);
  if (zone.starts_with('/')) return std::string(zone);
  const char* directory = std::getenv("TZDIR");
  return std::string(directory != nullptr && *directory != '\0'
                         ? std::string_view(directory)
                         : kZoneDirectory) +
         "/" + std::string(zone);
}

// Not there: the host has no such zone, and a TZ is then a rule of its own
// or UTC.
bool isMissing(int error) {
  return error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG;
}

// Ends the run when zone file `path` is there but cannot be read whole.
void checkZoneFile(const std::string& path, const Where& where) {
  const int fd = static_cast<int>(hostCall(FileOperation::kOpen, path, [&] {
    return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  }));
  if (fd < 0) {
    if (isMissing(errno)) return;
    fail(openFailureMessage(OpenMode::kReadOnly, errno, false), where);
  }
  struct stat status;
  int error = fstat(fd, &status) == 0 ? 0 : errno;
  if (error == 0 && S_ISDIR(status.st_mode)) {
    close(fd);
    fail(msg::kAccessError, where);
  }
  // A zone file is a few kilobytes; what is not a plain file is left to the
  // C library.
  char buffer[4096];
  while (error == 0 && S_ISREG(status.st_mode)) {
    const ssize_t got = hostCall(FileOperation::kRead, path, [&] {
      return read(fd, buffer, sizeof buffer);
    });
    if (got == 0) break;
    if (got < 0) error = errno;
  }
  close(fd);
  if (error != 0) fail(transferFailureMessage(error), where);
}

}  // namespace

void loadTimeZone(const Where& where) {
  if (const std::optional<std::string> path = zoneFile()) {
    checkZoneFile(*path, where);
  }
  tzset();
}

CalendarDate dateAt(std::time_t time) {
  std::tm local{};
  localtime_r(&time, &local);
  return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

CalendarDate today() { return dateAt(std::time(nullptr)); }

}  // namespace vextrel
