#include "platform/link_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "base/failure.h"
#include "base/failure_messages.h"
#include "platform/file_errors.h"
#include "platform/host_path.h"

namespace vextrel {

namespace {

// As many links in a row as the host follows in one path.
constexpr int kMostLinks = 40;

// True when others than its owner may add names to `directory`: a link
// there may have been planted.
bool othersMayWrite(const struct stat& directory) {
  return (directory.st_mode & (S_IWOTH | S_ISVTX)) != 0;
}

// The protected-symlinks rule: in such a directory, only a link of this
// user or of the directory's owner is followed.
bool mayFollow(const std::string& link, const struct stat& linkStatus,
               const Where& where) {
  struct stat directory;
  if (stat(directoryOf(link).c_str(), &directory) != 0) {
    fail(openFailureMessage(OpenMode::kBulletin, errno, false), where);
  }
  if (!othersMayWrite(directory)) return true;
  return linkStatus.st_uid == geteuid() ||
         linkStatus.st_uid == directory.st_uid;
}

// Where `link` points, as a path from the current directory.
std::string readLink(const std::string& link, const Where& where) {
  char target[PATH_MAX];
  const ssize_t length = readlink(link.c_str(), target, sizeof target);
  if (length < 0) {
    fail(openFailureMessage(OpenMode::kBulletin, errno, false), where);
  }
  // A target that fills the buffer may have been cut: too long for a path.
  if (static_cast<std::size_t>(length) == sizeof target) {
    fail(openFailureMessage(OpenMode::kBulletin, ENAMETOOLONG, false), where);
  }
  return joinedPath(directoryOf(link),
                    std::string_view(target, static_cast<std::size_t>(length)));
}

}  // namespace

std::string linkTarget(const std::string& path, const Where& where) {
  std::string current = path;
  for (int links = 0; links <= kMostLinks; ++links) {
    struct stat status;
    if (lstat(current.c_str(), &status) != 0) {
      if (errno == ENOENT) return current;
      fail(openFailureMessage(OpenMode::kBulletin, errno, true), where);
    }
    if (!S_ISLNK(status.st_mode)) {
      const bool replaceable =
          S_ISREG(status.st_mode) || S_ISDIR(status.st_mode) || links == 0;
      if (!replaceable) fail(msg::kAccessError, where);
      return current;
    }
    if (!mayFollow(current, status, where)) fail(msg::kAccessError, where);
    current = readLink(current, where);
  }
  fail(openFailureMessage(OpenMode::kBulletin, ELOOP, false), where);
}

}  // namespace vextrel
