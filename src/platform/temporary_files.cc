#include "platform/temporary_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/host_path.h"
#include "platform/temporary_files_posix.h"
#include "platform/temporary_names.h"

namespace vextrel {

namespace {

// Locks all of `fd` with `type` (F_RDLCK, F_WRLCK) without waiting.
int lockWhole(int fd, short type) {
  struct flock whole {};
  whole.l_type = type;
  whole.l_whence = SEEK_SET;
  whole.l_start = 0;
  whole.l_len = 0;
  int result;
  do {
    result = fcntl(fd, F_OFD_SETLK, &whole);
  } while (result != 0 && errno == EINTR);
  return result;
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes temporary `path` when no run holds its lock. The lock is taken on
// the file opened, and the name removed only while it still names that file.
void removeIfAbandoned(const std::string& path) {
  const int fd = open(
      path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat opened;
  struct stat named;
  if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
      lockWhole(fd, F_RDLCK) == 0 && lstat(path.c_str(), &named) == 0 &&
      sameFile(opened, named)) {
    unlink(path.c_str());
  }
  close(fd);
}

std::vector<std::string> temporariesOf(const std::string& directory,
                                       const std::string& targetName) {
  std::vector<std::string> found;
  DIR* listing = opendir(directory.c_str());
  if (listing == nullptr) return found;
  while (const dirent* entry = readdir(listing)) {
    if (isTemporaryNameOf(entry->d_name, targetName)) {
      found.push_back(entry->d_name);
    }
  }
  closedir(listing);
  return found;
}

}  // namespace

int lockAsInUse(int fd) { return lockWhole(fd, F_WRLCK); }

bool isHeldElsewhere(int error) { return error == EAGAIN || error == EACCES; }

void removeAbandonedTemporaries(const std::string& target) {
  const std::string directory = directoryOf(target);
  for (const std::string& name : temporariesOf(directory, nameOf(target))) {
    removeIfAbandoned(joinedPath(directory, name));
  }
}

}  // namespace vextrel
