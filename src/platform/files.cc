#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <optional>
#include <utility>

#include "base/failure.h"
#include "base/failure_messages.h"
#include "platform/dos_path.h"
#include "platform/error_kinds.h"
#include "platform/fault_hook.h"
#include "platform/file_errors.h"
#include "platform/file_failure.h"
#include "platform/host_call_posix.h"
#include "platform/host_path.h"
#include "platform/interrupts_posix.h"
#include "platform/link_target.h"
#include "platform/temporary_files.h"
#include "platform/temporary_files_posix.h"
#include "platform/temporary_names.h"

namespace vextrel {

namespace {

// How many unique names a bulletin's temporary file may try.
constexpr int kTemporaryNameTries = 100;

int openHost(std::string_view hookPath, const std::string& hostPath, int flags,
             mode_t mode = 0) {
  return static_cast<int>(hostCall(FileOperation::kOpen, hookPath, [&] {
    return open(hostPath.c_str(), flags | O_CLOEXEC, mode);
  }));
}

// Closes `fd`; gives the host error, or 0 when it closed cleanly. The
// descriptor is released either way, even when the close is interrupted.
int closeHost(std::string_view hookPath, int fd) {
  const int fault = injectedFault(FileOperation::kClose, hookPath);
  const int hostError = close(fd) == 0 ? 0 : errno;
  const int error = fault != 0 ? fault : hostError;
  return error == EINTR ? 0 : error;
}

// Closes `fd` when open, for the way out of a failure or a destructor.
void closeQuietly(std::string_view hookPath, int& fd) {
  if (fd < 0) return;
  closeHost(hookPath, fd);
  fd = -1;
}

// Ends the run when `fd` turned out to be a directory: the file asked for
// is no file. The descriptor is closed first. Gives the file's status.
struct stat rejectDirectory(const FileNames& names, int& fd,
                            const Where& where) {
  struct stat status;
  if (fstat(fd, &status) != 0) {
    const int error = errno;
    closeQuietly(names.hostPath, fd);
    failOnFile(transferFailureMessage(error), names, error, where);
  }
  if (S_ISDIR(status.st_mode)) {
    closeQuietly(names.hostPath, fd);
    failOnFile(msg::kAccessError, names, EISDIR, where);
  }
  return status;
}

// Opens an existing user file read-write, else write-only, else read-only.
// Gives -1 with errno set when every way fails.
int openForRecords(const std::string& hostPath) {
  int fd = -1;
  for (const int flags : {O_RDWR, O_WRONLY, O_RDONLY}) {
    fd = openHost(hostPath, hostPath, flags);
    if (fd >= 0 || !isRefusedThisWay(errno)) break;
  }
  return fd;
}

std::size_t hostChunk(std::size_t size) {
  return std::min<std::size_t>(size, SSIZE_MAX);
}

// Ends the run when an existing `target` may not be replaced: it is a
// directory, or it is not writable. Gives its status, or nothing when there
// is no such file yet.
std::optional<struct stat> replaceableTarget(const FileNames& names,
                                             const Where& where) {
  const std::string& target = names.hostPath;
  struct stat status;
  if (stat(target.c_str(), &status) != 0) {
    const int error = errno;
    if (error == ENOENT) return std::nullopt;
    failOnFile(openFailureMessage(OpenMode::kBulletin, error, true), names,
               error, where);
  }
  if (S_ISDIR(status.st_mode)) {
    failOnFile(msg::kAccessError, names, EISDIR, where);
  }
  if (hostCall(FileOperation::kOpen, target,
               [&] { return access(target.c_str(), W_OK); }) != 0) {
    const int error = errno;
    failOnFile(openFailureMessage(OpenMode::kBulletin, error, false), names,
               error, where);
  }
  return status;
}

// Gives the replacement of a bulletin the owner, group and permissions of
// the file it replaces, so that a board's nodes running as other users can
// still replace it in turn, as they could write it before. An owner or group
// this user may not give is left as it is.
void keepAttributes(int fd, const struct stat& previous) {
  if (fchown(fd, previous.st_uid, previous.st_gid) != 0 &&
      fchown(fd, static_cast<uid_t>(-1), previous.st_gid) != 0) {
    // Neither is this user's to give: the replacement keeps its own.
  }
  if (fchmod(fd, previous.st_mode & 0777) != 0) {
    // The replacement keeps the permissions it was created with.
  }
}

// Makes the renames in `directory` durable. The bulletins are already in place,
// so a directory that cannot be synced leaves it there.
void syncDirectory(const std::string& directory) {
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

// The open file of a ReadOnlyFile or a UserFile: a descriptor of its host
// path, and the DOS path it was opened by, for the causes of failures.
struct FileOnHost {
  FileOnHost(std::string_view dosPath, std::string hostPath)
      : path(std::move(hostPath)), dosPath(dosPath) {}
  // Both names of the file.
  FileNames names() const { return {dosPath, path}; }
  int fd = -1;
  std::string path;
  std::string dosPath;
};

struct ReadOnlyFile::Host : FileOnHost {
  using FileOnHost::FileOnHost;
};

struct UserFile::Host : FileOnHost {
  using FileOnHost::FileOnHost;
};

namespace {

// The bytes that a read of `file` gave, `got`; a failed read ends the run,
// reported at `where`.
std::size_t bytesRead(const FileOnHost& file, const Where& where, ssize_t got) {
  if (got < 0) {
    const int error = errno;
    failOnFile(transferFailureMessage(error), file.names(), error, where);
  }
  return static_cast<std::size_t>(got);
}

}  // namespace

ReadOnlyFile::ReadOnlyFile(std::string_view dosPath, const Where& where)
    : host_(std::make_unique<Host>(dosPath, resolveDosPath(dosPath, where))),
      where_(where) {
  host_->fd = openHost(host_->path, host_->path, O_RDONLY);
  if (host_->fd < 0) {
    const int error = errno;
    failOnFile(openFailureMessage(OpenMode::kReadOnly, error, false),
               host_->names(), error, where);
  }
  const struct stat status = rejectDirectory(host_->names(), host_->fd, where);
  if (status.st_size > 0) {
    sizeWhenOpened_ = static_cast<std::uint64_t>(status.st_size);
  }
  onDisk_ = S_ISREG(status.st_mode);
  // Read front to back: the host may read ahead further. Only a hint, so
  // its result does not matter.
  posix_fadvise(host_->fd, 0, 0, POSIX_FADV_SEQUENTIAL);
}

ReadOnlyFile::~ReadOnlyFile() { closeQuietly(host_->path, host_->fd); }

std::size_t ReadOnlyFile::readSome(char* buffer, std::size_t size) {
  return bytesRead(*host_, where_,
                   hostCall(FileOperation::kRead, host_->path, [&] {
                     return read(host_->fd, buffer, hostChunk(size));
                   }));
}

std::size_t ReadOnlyFile::readAt(std::uint64_t offset, char* buffer,
                                 std::size_t size) {
  return bytesRead(*host_, where_,
                   hostCall(FileOperation::kRead, host_->path, [&] {
                     return pread(host_->fd, buffer, hostChunk(size),
                                  static_cast<off_t>(offset));
                   }));
}

UserFile::UserFile(std::string_view dosPath, const Where& where)
    : host_(std::make_unique<Host>(dosPath, resolveDosPath(dosPath, where))) {
  host_->fd = openForRecords(host_->path);
  if (host_->fd < 0 && errno == ENOENT) {
    host_->fd =
        openHost(host_->path, host_->path, O_RDWR | O_CREAT | O_EXCL, 0666);
    if (host_->fd < 0 && errno != EEXIST) {
      const int error = errno;
      failOnFile(openFailureMessage(OpenMode::kUserFile, error, true),
                 host_->names(), error, where);
    }
    // Another program created it in the meantime.
    if (host_->fd < 0) host_->fd = openForRecords(host_->path);
  }
  if (host_->fd < 0) {
    const int error = errno;
    failOnFile(openFailureMessage(OpenMode::kUserFile, error, false),
               host_->names(), error, where);
  }
  rejectDirectory(host_->names(), host_->fd, where);
}

UserFile::~UserFile() { closeQuietly(host_->path, host_->fd); }

std::uint64_t UserFile::length(const Where& where) {
  struct stat status;
  if (hostCall(FileOperation::kRead, host_->path,
               [&] { return fstat(host_->fd, &status); }) != 0) {
    const int error = errno;
    failOnFile(transferFailureMessage(error), host_->names(), error, where);
  }
  return static_cast<std::uint64_t>(status.st_size);
}

std::size_t UserFile::readAt(std::uint64_t offset, char* buffer,
                             std::size_t size, const Where& where) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = hostCall(FileOperation::kRead, host_->path, [&] {
      return pread(host_->fd, buffer + done, hostChunk(size - done),
                   static_cast<off_t>(offset + done));
    });
    if (got < 0) {
      // Only a file opened for writing alone cannot be read.
      const int error = errno;
      failOnFile(
          error == EBADF ? msg::kAccessError : transferFailureMessage(error),
          host_->names(), error, where);
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

// The temporary file of a bulletin being written, locked by this run, and
// what puts it in the bulletin's place.
class BulletinFile::Replacement {
 public:
  Replacement(FileNames names, NewFileReaders readers, const Where& where);
  ~Replacement() { discard(); }
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

  // Writes all bytes; a full disk ends the run with "Disk full".
  void writeAll(const char* data, std::size_t size);

  // Flushes to disk and closes; the lock stays until the file is in place.
  void finish();

  // True once finish() has closed the file for writing.
  bool finished() const { return fd_ < 0; }

  // Puts the finished file in the bulletin's place: 0, or the host error.
  // The previous file stays under the temporary's name until settle().
  int putInPlace();

  // Puts the previous file back where putInPlace() kept it.
  void undo();

  // Removes the previous file kept and lets go of the temporary. Gives the
  // directory whose sync makes the rename durable.
  std::string settle();

  // Gives up the temporary file and ends the run: the bulletin could not
  // be replaced, for host error `error`.
  [[noreturn]] void failToReplace(int error);

 private:
  // What putInPlace() did with the file it replaced.
  enum class Previous {
    kNone,      // not put in place yet
    kSwapped,   // the previous file is under the temporary's name
    kCreated,   // there was none: the new file took a free name
    kReplaced,  // the host cannot swap names: the previous file is gone
  };

  // Gives up the temporary file and ends the run with host error `error`.
  [[noreturn]] void abandon(int error);

  // Creates a new temporary file that this run holds, giving it the
  // owner and permissions of the `previous` file, when there is one.
  void createTemporary(const std::optional<struct stat>& previous);

  // Locks the new temporary file; false when another run took it first.
  bool holdTemporary();

  // Renames the temporary over the file renewed, swapping the two where
  // the host can. -1 with errno set when it fails.
  int swapIntoPlace();

  // Closes the descriptor that keeps the temporary file's lock, if open.
  void releaseLock();

  // Closes and removes the temporary file, if there is one.
  void discard();

  // The file renewed by both its names, for the causes of failures.
  FileNames replacedNames() const { return {dosPath_, replacedPath_}; }

  int fd_ = -1;
  int lockHolder_ = -1;     // keeps the lock from closing until renaming
  std::string dosPath_;     // the bulletin as the settings name it
  std::string targetPath_;  // the bulletin's own name
  std::string
      replacedPath_;  // the file renewed: the name, or its link's target
  std::string temporaryPath_;
  std::optional<RemovedOnInterrupt> removedOnInterrupt_;
  NewFileReaders readers_;
  Previous previous_ = Previous::kNone;
  Where where_;
};

BulletinFile::BulletinFile(std::string_view dosPath, const Where& where)
    : BulletinFile(dosPath, NewFileReaders::kAsCreated, where) {}

BulletinFile::BulletinFile(std::string_view dosPath, NewFileReaders readers,
                           const Where& where)
    : replacement_(std::make_unique<Replacement>(
          FileNames{std::string(dosPath), resolveDosPath(dosPath, where)},
          readers, where)) {}

BulletinFile::~BulletinFile() = default;

void BulletinFile::writeAll(const char* data, std::size_t size) {
  replacement_->writeAll(data, size);
}

void BulletinFile::finish() { replacement_->finish(); }

Renewal::Renewal() = default;

Renewal::~Renewal() = default;

BulletinFile& Renewal::begin(std::string_view dosPath, const Where& where) {
  return begin(dosPath, BulletinFile::NewFileReaders::kAsCreated, where);
}

BulletinFile& Renewal::begin(std::string_view dosPath,
                             BulletinFile::NewFileReaders readers,
                             const Where& where) {
  files_.push_back(std::make_unique<BulletinFile>(dosPath, readers, where));
  return *files_.back();
}

void Renewal::putInPlace() {
  for (const std::unique_ptr<BulletinFile>& file : files_) {
    if (!file->replacement_->finished()) file->finish();
  }
  // All in place, or none, before a stop signal is handled.
  InterruptsHeld held;
  for (std::size_t placed = 0; placed < files_.size(); ++placed) {
    BulletinFile::Replacement& next = *files_[placed]->replacement_;
    if (const int error = next.putInPlace()) {
      while (placed > 0) files_[--placed]->replacement_->undo();
      next.failToReplace(error);
    }
  }
  // One sync of each directory makes every rename in it durable.
  std::vector<std::string> directories;
  for (const std::unique_ptr<BulletinFile>& file : files_) {
    const std::string directory = file->replacement_->settle();
    if (std::find(directories.begin(), directories.end(), directory) ==
        directories.end()) {
      directories.push_back(directory);
    }
  }
  for (const std::string& directory : directories) syncDirectory(directory);
  files_.clear();
}

void removeAbandonedTemporariesOf(std::string_view dosPath) {
  try {
    const Where where = Where::current();
    removeAbandonedTemporaries(
        linkTarget(resolveDosPath(dosPath, where), where));
  } catch (const Failure&) {
    // No file can be there: there are no temporaries of it either.
  }
}

BulletinFile::Replacement::Replacement(FileNames names, NewFileReaders readers,
                                       const Where& where)
    : dosPath_(std::move(names.dosPath)),
      targetPath_(std::move(names.hostPath)),
      readers_(readers),
      where_(where) {
  replacedPath_ = linkTarget(targetPath_, where);
  const std::optional<struct stat> previous =
      replaceableTarget(replacedNames(), where);
  removeAbandonedTemporaries(replacedPath_);
  createTemporary(previous);
}

void BulletinFile::Replacement::createTemporary(
    const std::optional<struct stat>& previous) {
  int error = EEXIST;
  for (int tries = 0; tries < kTemporaryNameTries; ++tries) {
    const std::string candidate = temporaryNameFor(replacedPath_);
    // Recorded for a stop signal before it exists, so no signal can come
    // between creating it and recording it.
    InterruptsHeld held;
    removedOnInterrupt_.emplace(candidate, where_);
    fd_ = openHost(targetPath_, candidate, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd_ < 0) {
      error = errno;
      removedOnInterrupt_.reset();
      if (error == EEXIST) continue;
      break;
    }
    temporaryPath_ = candidate;
    if (holdTemporary()) {
      if (previous) {
        keepAttributes(fd_, *previous);
      } else if (readers_ == NewFileReaders::kEveryone &&
                 fchmod(fd_, 0644) != 0) {
        // The new file keeps the permissions it was created with.
      }
      return;
    }
    discard();
  }
  failOnFile(openFailureMessage(OpenMode::kBulletin, error, true),
             replacedNames(), error, where_);
}

bool BulletinFile::Replacement::holdTemporary() {
  // Another run that removes the temporaries of runs gone may have taken
  // this one in the moment before it was locked: it is then made anew.
  if (hostCall(FileOperation::kLock, targetPath_,
               [&] { return lockAsInUse(fd_); }) != 0 &&
      isHeldElsewhere(errno)) {
    return false;
  }
  // A host that does not lock leaves it unlocked, and no run removes it.
  struct stat opened;
  struct stat named;
  return fstat(fd_, &opened) == 0 &&
         lstat(temporaryPath_.c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

void BulletinFile::Replacement::writeAll(const char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t wrote = hostCall(FileOperation::kWrite, targetPath_, [&] {
      return write(fd_, data + done, hostChunk(size - done));
    });
    // A write that takes nothing has found no room.
    if (wrote <= 0) abandon(wrote < 0 ? errno : ENOSPC);
    done += static_cast<std::size_t>(wrote);
  }
}

void BulletinFile::Replacement::finish() {
  if (hostCall(FileOperation::kFlush, targetPath_,
               [&] { return fsync(fd_); }) != 0) {
    abandon(errno);
  }
  // The lock goes with the file's last descriptor: a second one keeps it
  // until the file is in place, so that no other run takes it meanwhile.
  lockHolder_ = fcntl(fd_, F_DUPFD_CLOEXEC, 0);
  const int closeError = closeHost(targetPath_, fd_);
  fd_ = -1;
  if (closeError != 0) abandon(closeError);
}

int BulletinFile::Replacement::swapIntoPlace() {
  const char* temporary = temporaryPath_.c_str();
  const char* replaced = replacedPath_.c_str();
  if (renameat2(AT_FDCWD, temporary, AT_FDCWD, replaced, RENAME_EXCHANGE) ==
      0) {
    previous_ = Previous::kSwapped;
    return 0;
  }
  if (errno == ENOENT && renameat2(AT_FDCWD, temporary, AT_FDCWD, replaced,
                                   RENAME_NOREPLACE) == 0) {
    previous_ = Previous::kCreated;
    return 0;
  }
  // A file system that swaps no names, or one replaced meanwhile.
  if (errno != EINVAL && errno != ENOSYS && errno != ENOENT &&
      errno != EEXIST) {
    return -1;
  }
  if (rename(temporary, replaced) != 0) return -1;
  previous_ = Previous::kReplaced;
  return 0;
}

int BulletinFile::Replacement::putInPlace() {
  return hostCall(FileOperation::kRename, targetPath_,
                  [&] { return swapIntoPlace(); }) == 0
             ? 0
             : errno;
}

void BulletinFile::Replacement::undo() {
  const char* temporary = temporaryPath_.c_str();
  const char* replaced = replacedPath_.c_str();
  if (previous_ == Previous::kSwapped) {
    renameat2(AT_FDCWD, replaced, AT_FDCWD, temporary, RENAME_EXCHANGE);
  } else if (previous_ == Previous::kCreated) {
    renameat2(AT_FDCWD, replaced, AT_FDCWD, temporary, RENAME_NOREPLACE);
  }
  previous_ = Previous::kNone;
}

std::string BulletinFile::Replacement::settle() {
  if (previous_ == Previous::kSwapped) unlink(temporaryPath_.c_str());
  temporaryPath_.clear();
  removedOnInterrupt_.reset();
  releaseLock();
  return directoryOf(replacedPath_);
}

void BulletinFile::Replacement::failToReplace(int error) {
  discard();
  failOnFile(replaceFailureMessage(error), replacedNames(), error, where_);
}

void BulletinFile::Replacement::abandon(int error) {
  discard();
  failOnFile(transferFailureMessage(error), replacedNames(), error, where_);
}

void BulletinFile::Replacement::releaseLock() {
  if (lockHolder_ >= 0) close(lockHolder_);
  lockHolder_ = -1;
}

void BulletinFile::Replacement::discard() {
  InterruptsHeld held;
  closeQuietly(targetPath_, fd_);
  if (!temporaryPath_.empty()) unlink(temporaryPath_.c_str());
  releaseLock();
  temporaryPath_.clear();
  removedOnInterrupt_.reset();
}

}  // namespace vextrel
