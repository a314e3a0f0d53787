#include "platform/temporary_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <utility>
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

// An open temporary file and the lock that tells whether its run lives.
struct OpenedTemporary {
  int fd = -1;
  short lockType = F_RDLCK;  // a read lock takes reading, a write lock writing
};

// Opens regular file `path` to test its lock, whatever its mode: for
// reading, else for writing, else, when this user owns it, after letting the
// owner read it for the moment it takes to open it. fd is -1 when it cannot.
OpenedTemporary openToTest(const std::string& path, const struct stat& named) {
  constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  for (const auto& [access, lock] : {std::pair{O_RDONLY, short{F_RDLCK}},
                                     std::pair{O_WRONLY, short{F_WRLCK}}}) {
    const int fd = open(path.c_str(), access | kFlags);
    if (fd >= 0) return {fd, lock};
    if (errno != EACCES) return {};
  }
  if (named.st_uid != geteuid() ||
      fchmodat(AT_FDCWD, path.c_str(), (named.st_mode & 07777) | S_IRUSR,
               AT_SYMLINK_NOFOLLOW) != 0) {
    return {};
  }
  const int fd = open(path.c_str(), O_RDONLY | kFlags);
  if (fd >= 0) fchmod(fd, named.st_mode & 07777);
  return {fd, F_RDLCK};
}

// True when `file` may be a temporary that a run of this program made: a
// regular file with no other name, owned by this user or by the owner of
// the file it was to replace, as a run gives its temporary one of the two.
bool madeByARun(const struct stat& file,
                const std::optional<uid_t>& targetOwner) {
  return S_ISREG(file.st_mode) && file.st_nlink == 1 &&
         (file.st_uid == geteuid() || file.st_uid == targetOwner);
}

// Removes temporary `path` when it is a run's and no run holds its lock.
// The lock is taken on the file opened, and the name removed only while it
// still names that file.
void removeIfAbandoned(const std::string& path,
                       const std::optional<uid_t>& targetOwner) {
  struct stat named;
  if (lstat(path.c_str(), &named) != 0 || !madeByARun(named, targetOwner)) {
    return;
  }
  const OpenedTemporary temporary = openToTest(path, named);
  if (temporary.fd < 0) return;
  struct stat opened;
  struct stat stillNamed;
  if (fstat(temporary.fd, &opened) == 0 && sameFile(opened, named) &&
      madeByARun(opened, targetOwner) &&
      lockWhole(temporary.fd, temporary.lockType) == 0 &&
      lstat(path.c_str(), &stillNamed) == 0 && sameFile(opened, stillNamed)) {
    unlink(path.c_str());
  }
  close(temporary.fd);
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
  std::optional<uid_t> targetOwner;
  struct stat status;
  if (stat(target.c_str(), &status) == 0) targetOwner = status.st_uid;
  for (const std::string& name : temporariesOf(directory, nameOf(target))) {
    removeIfAbandoned(joinedPath(directory, name), targetOwner);
  }
}

}  // namespace vextrel
