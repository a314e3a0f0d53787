// The files of a run through the Win32 API. Each handle sits in the int of
// the declaration that holds a descriptor on other hosts: 64-bit Windows
// gives its handles 32 significant bits, so that 32-bit programs can share
// them, and INVALID_HANDLE_VALUE is -1, the declaration's "no file".
#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "base/failure_messages.h"
#include "platform/dos_path.h"
#include "platform/error_kinds.h"
#include "platform/fault_hook.h"
#include "platform/file_errors.h"
#include "platform/file_failure.h"
#include "platform/files.h"
#include "platform/held_temporary_windows.h"
#include "platform/host_path.h"
#include "platform/link_target.h"
#include "platform/temporary_files.h"
#include "platform/temporary_names.h"
#include "platform/wide_text_windows.h"

namespace vextrel {

namespace {

// How many unique names a bulletin's temporary file may try.
constexpr int kTemporaryNameTries = 100;

// The most one read or write asks of Windows, whose counts are 32 bits.
constexpr std::size_t kLargestTransfer = std::size_t{1} << 30;

// Other programs, such as the board's other nodes, may read and write the
// files a run reads, as under DOS's "deny none".
constexpr DWORD kShareReadWrite = FILE_SHARE_READ | FILE_SHARE_WRITE;

HANDLE handleOf(int fd) { return LongToHandle(fd); }

int fdOf(HANDLE handle) { return HandleToLong(handle); }

// Performs `call` of `operation`, which gives false with the host error in
// GetLastError when it fails. The fault hook, asked under `hookPath` first,
// may fail it instead. Gives the host error, 0 when the call succeeded.
template <typename Call>
DWORD hostCall(FileOperation operation, std::string_view hookPath, Call call) {
  if (const int fault = injectedFault(operation, hookPath)) {
    return static_cast<DWORD>(fault);
  }
  return call() ? 0 : GetLastError();
}

// Opens host path `hostPath` into `file`; gives the host error, or 0.
DWORD openHost(std::string_view hookPath, const std::string& hostPath,
               DWORD access, DWORD sharing, DWORD disposition, DWORD attributes,
               HANDLE& file) {
  const std::wstring path = wideFromUtf8(hostPath);
  return hostCall(FileOperation::kOpen, hookPath, [&] {
    file = CreateFileW(path.c_str(), access, sharing, nullptr, disposition,
                       attributes, nullptr);
    return file != INVALID_HANDLE_VALUE;
  });
}

// Closes `fd`; gives the host error, or 0 when it closed cleanly. The handle
// is released either way.
DWORD closeHost(std::string_view hookPath, int fd) {
  const int fault = injectedFault(FileOperation::kClose, hookPath);
  const DWORD hostError = CloseHandle(handleOf(fd)) ? 0 : GetLastError();
  return fault != 0 ? static_cast<DWORD>(fault) : hostError;
}

// Closes `fd` when open, for the way out of a failure or a destructor.
void closeQuietly(std::string_view hookPath, int& fd) {
  if (fd == -1) return;
  closeHost(hookPath, fd);
  fd = -1;
}

DWORD hostChunk(std::size_t size) {
  return static_cast<DWORD>(std::min(size, kLargestTransfer));
}

// How long a file that another run holds for a moment is waited for: a
// run keeps its new bulletin open only between putting it in place and
// closing it, and Windows replaces no file that is open.
constexpr DWORD kInUseWaitMilliseconds = 2000;

// Makes `call` (giving a host error, or 0) again while the file it uses is
// in use by another program, for up to kInUseWaitMilliseconds. A file held
// for longer, such as a bulletin shown to a caller, gives the error.
template <typename Call>
DWORD whileInUse(Call call) {
  const ULONGLONG deadline = GetTickCount64() + kInUseWaitMilliseconds;
  DWORD pause = 1;
  for (;;) {
    const DWORD error = call();
    const bool inUse = error == ERROR_SHARING_VIOLATION ||
                       error == ERROR_LOCK_VIOLATION ||
                       error == ERROR_ACCESS_DENIED;
    if (!inUse || GetTickCount64() >= deadline) return error;
    Sleep(pause);
    pause = std::min<DWORD>(pause * 2, 50);
  }
}

// Opens an existing user file read-write, else write-only, else read-only.
DWORD openForRecords(const std::string& hostPath, HANDLE& file) {
  DWORD error = 0;
  for (const DWORD access : {GENERIC_READ | GENERIC_WRITE, DWORD{GENERIC_WRITE},
                             DWORD{GENERIC_READ}}) {
    error = openHost(hostPath, hostPath, access, kShareReadWrite, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, file);
    if (error == 0 || !isRefusedThisWay(static_cast<int>(error))) break;
  }
  return error;
}

// An existing bulletin: the host path under its own name, whatever letter
// case the settings wrote it in, and the attributes its replacement keeps.
struct PreviousBulletin {
  std::string path;
  DWORD attributes;
};

// The attributes of a bulletin that its replacement takes on.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN |
                                  FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// The name of `target` as its directory holds it, whatever letter case the
// settings wrote it in; `target`'s own when the host cannot tell.
std::string ownName(const std::string& target) {
  WIN32_FIND_DATAW entry;
  const HANDLE search = FindFirstFileW(wideFromUtf8(target).c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return target;
  FindClose(search);
  const std::size_t nameLength = nameOf(target).size();
  return target.substr(0, target.size() - nameLength) +
         utf8FromWide(entry.cFileName);
}

// Ends the run when an existing `target` may not be replaced: it is a
// directory, read-only, or held by another program. Gives what the
// replacement needs of it, or nothing when there is no such file yet.
std::optional<PreviousBulletin> replaceableTarget(const std::string& target,
                                                  const Where& where) {
  const DWORD attributes = GetFileAttributesW(wideFromUtf8(target).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return std::nullopt;
    failOnFile(openFailureMessage(OpenMode::kBulletin, error, true),
               {"", target}, static_cast<int>(error), where);
  }
  // Windows replaces no read-only file; said here, before anything is
  // written, as for a directory.
  if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) !=
      0) {
    failOnFile(msg::kAccessError, {"", target}, ERROR_ACCESS_DENIED, where);
  }
  // Replacing it takes writing to it and deleting it.
  HANDLE probe;
  if (const DWORD error = whileInUse([&] {
        return openHost(target, target, GENERIC_WRITE | DELETE,
                        kShareReadWrite | FILE_SHARE_DELETE, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, probe);
      })) {
    failOnFile(openFailureMessage(OpenMode::kBulletin, error, false),
               {"", target}, static_cast<int>(error), where);
  }
  CloseHandle(probe);
  return PreviousBulletin{ownName(target), attributes & kKeptAttributes};
}

// Renames open `file` to host path `target`, replacing a file of that name.
// Renaming through the handle keeps the temporary held open to the end, so
// that no other run can take it for one that died.
bool renameOpenFile(HANDLE file, const std::string& target) {
  const std::wstring wideTarget = wideFromUtf8(target);
  const DWORD fullLength =
      GetFullPathNameW(wideTarget.c_str(), 0, nullptr, nullptr);
  if (fullLength == 0) return false;
  std::wstring fullPath(fullLength, L'\0');
  fullPath.resize(GetFullPathNameW(wideTarget.c_str(), fullLength,
                                   fullPath.data(), nullptr));
  const std::size_t nameBytes = fullPath.size() * sizeof(wchar_t);
  std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  rename->ReplaceIfExists = TRUE;
  rename->RootDirectory = nullptr;
  rename->FileNameLength = static_cast<DWORD>(nameBytes);
  std::copy(fullPath.begin(), fullPath.end(), rename->FileName);
  return SetFileInformationByHandle(file, FileRenameInfo, rename,
                                    static_cast<DWORD>(buffer.size())) != 0;
}

}  // namespace

// The open file of a ReadOnlyFile or a UserFile: a handle of its host path,
// kept as its 32 significant bits.
struct FileOnHost {
  FileOnHost(std::string_view dosPath, std::string hostPath)
      : path(std::move(hostPath)), dosPath(dosPath) {}
  // Both names of the file, for the causes of failures.
  FileNames names() const { return {dosPath, path}; }
  int fd = -1;
  std::string path;
  std::string dosPath;  // as the settings wrote it
};

struct ReadOnlyFile::Host : FileOnHost {
  using FileOnHost::FileOnHost;
};

struct UserFile::Host : FileOnHost {
  using FileOnHost::FileOnHost;
};

namespace {

// The bytes that a read of `file` gave, `got`, or none at its end; a read
// that failed for host error `error` ends the run, reported at `where`.
std::size_t bytesRead(const FileOnHost& file, const Where& where, DWORD error,
                      DWORD got) {
  // A pipe whose writer has gone has come to its end, and a file read at
  // an offset past its end has too.
  if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;
  if (error != 0) {
    failOnFile(transferFailureMessage(error), file.names(),
               static_cast<int>(error), where);
  }
  return got;
}

}  // namespace

ReadOnlyFile::ReadOnlyFile(std::string_view dosPath, const Where& where)
    : host_(std::make_unique<Host>(dosPath, resolveDosPath(dosPath, where))),
      where_(where) {
  HANDLE file;
  if (const DWORD error =
          openHost(host_->path, host_->path, GENERIC_READ, kShareReadWrite,
                   OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, file)) {
    failOnFile(openFailureMessage(OpenMode::kReadOnly, error, false),
               host_->names(), static_cast<int>(error), where);
  }
  host_->fd = fdOf(file);
  onDisk_ = GetFileType(file) == FILE_TYPE_DISK;
  LARGE_INTEGER size;
  if (onDisk_ && GetFileSizeEx(file, &size) && size.QuadPart > 0) {
    sizeWhenOpened_ = static_cast<std::uint64_t>(size.QuadPart);
  }
}

ReadOnlyFile::~ReadOnlyFile() { closeQuietly(host_->path, host_->fd); }

std::size_t ReadOnlyFile::readSome(char* buffer, std::size_t size) {
  DWORD got = 0;
  const DWORD error = hostCall(FileOperation::kRead, host_->path, [&] {
    return ReadFile(handleOf(host_->fd), buffer, hostChunk(size), &got,
                    nullptr) != 0;
  });
  return bytesRead(*host_, where_, error, got);
}

std::size_t ReadOnlyFile::readAt(std::uint64_t offset, char* buffer,
                                 std::size_t size) {
  OVERLAPPED position{};
  position.Offset = static_cast<DWORD>(offset);
  position.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD got = 0;
  const DWORD error = hostCall(FileOperation::kRead, host_->path, [&] {
    return ReadFile(handleOf(host_->fd), buffer, hostChunk(size), &got,
                    &position) != 0;
  });
  return bytesRead(*host_, where_, error, got);
}

UserFile::UserFile(std::string_view dosPath, const Where& where)
    : host_(std::make_unique<Host>(dosPath, resolveDosPath(dosPath, where))) {
  HANDLE file = INVALID_HANDLE_VALUE;
  DWORD error = openForRecords(host_->path, file);
  if (error == ERROR_FILE_NOT_FOUND) {
    error = openHost(host_->path, host_->path, GENERIC_READ | GENERIC_WRITE,
                     kShareReadWrite, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, file);
    if (error != 0 && error != ERROR_FILE_EXISTS) {
      failOnFile(openFailureMessage(OpenMode::kUserFile, error, true),
                 host_->names(), static_cast<int>(error), where);
    }
    // Another program created it in the meantime.
    if (error != 0) error = openForRecords(host_->path, file);
  }
  if (error != 0) {
    failOnFile(openFailureMessage(OpenMode::kUserFile, error, false),
               host_->names(), static_cast<int>(error), where);
  }
  host_->fd = fdOf(file);
}

UserFile::~UserFile() { closeQuietly(host_->path, host_->fd); }

std::uint64_t UserFile::length(const Where& where) {
  LARGE_INTEGER size{};
  if (const DWORD error = hostCall(FileOperation::kRead, host_->path, [&] {
        return GetFileSizeEx(handleOf(host_->fd), &size) != 0;
      })) {
    failOnFile(transferFailureMessage(error), host_->names(),
               static_cast<int>(error), where);
  }
  return static_cast<std::uint64_t>(size.QuadPart);
}

std::size_t UserFile::readAt(std::uint64_t offset, char* buffer,
                             std::size_t size, const Where& where) {
  std::size_t done = 0;
  while (done < size) {
    const std::uint64_t at = offset + done;
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(at);
    position.OffsetHigh = static_cast<DWORD>(at >> 32);
    DWORD got = 0;
    const DWORD error = hostCall(FileOperation::kRead, host_->path, [&] {
      return ReadFile(handleOf(host_->fd), buffer + done,
                      hostChunk(size - done), &got, &position) != 0;
    });
    if (error == ERROR_HANDLE_EOF) break;
    if (error != 0) {
      // Only a file opened for writing alone cannot be read.
      failOnFile(error == ERROR_ACCESS_DENIED ? msg::kAccessError
                                              : transferFailureMessage(error),
                 host_->names(), static_cast<int>(error), where);
    }
    if (got == 0) break;
    done += got;
  }
  return done;
}

// The temporary file of a bulletin being written, held open by this run
// without delete sharing, and what puts it in the bulletin's place.
class BulletinFile::Replacement {
 public:
  Replacement(std::string targetPath, const Where& where);
  ~Replacement() { discard(); }
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

  // Writes all bytes; a full disk ends the run with "Disk full".
  void writeAll(const char* data, std::size_t size);

  // Flushes to disk; the file stays open, and held, until it is in place.
  void finish();

  // True once finish() has flushed the file.
  bool finished() const { return finished_; }

  // Puts the finished file in the bulletin's place and closes it: 0, or
  // the host error.
  DWORD putInPlace();

  // Gives up the temporary file and ends the run: the bulletin could not
  // be replaced, for host error `error`.
  [[noreturn]] void failToReplace(DWORD error);

 private:
  // Gives up the temporary file and ends the run with host error `error`.
  [[noreturn]] void abandon(DWORD error);

  // Closes and removes the temporary file, if there is one.
  void discard();

  int fd_ = -1;  // the handle's 32 significant bits
  bool finished_ = false;
  std::string targetPath_;  // the bulletin's own name
  std::string temporaryPath_;
  Where where_;
};

BulletinFile::BulletinFile(std::string_view dosPath, const Where& where)
    : BulletinFile(dosPath, NewFileReaders::kAsCreated, where) {}

// A new file's readers are those the directory's permissions give.
BulletinFile::BulletinFile(std::string_view dosPath, NewFileReaders,
                           const Where& where)
    : replacement_(std::make_unique<Replacement>(
          linkTarget(resolveDosPath(dosPath, where), where), where)) {}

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
  // All in place before a stop is handled.
  StopsHeld held;
  for (const std::unique_ptr<BulletinFile>& file : files_) {
    BulletinFile::Replacement& next = *file->replacement_;
    if (const DWORD error = next.putInPlace()) next.failToReplace(error);
  }
  files_.clear();
}

void removeAbandonedTemporariesOf(std::string_view dosPath) {
  try {
    const Where where = Where::current();
    removeAbandonedTemporaries(
        ownName(linkTarget(resolveDosPath(dosPath, where), where)));
  } catch (const Failure&) {
    // No file can be there: there are no temporaries of it either.
  }
}

BulletinFile::Replacement::Replacement(std::string targetPath,
                                       const Where& where)
    : targetPath_(std::move(targetPath)), where_(where) {
  DWORD attributes = FILE_ATTRIBUTE_NORMAL;
  if (const std::optional<PreviousBulletin> previous =
          replaceableTarget(targetPath_, where)) {
    targetPath_ = previous->path;
    if (previous->attributes != 0) attributes = previous->attributes;
  }
  removeAbandonedTemporaries(targetPath_);
  DWORD error = ERROR_FILE_EXISTS;
  for (int tries = 0; tries < kTemporaryNameTries; ++tries) {
    const std::string candidate = temporaryNameFor(targetPath_);
    HANDLE file;
    // Held without delete sharing to the end: the mark of a live run.
    error = openHost(targetPath_, candidate, GENERIC_WRITE | DELETE,
                     FILE_SHARE_READ, CREATE_NEW, attributes, file);
    if (error == 0) {
      fd_ = fdOf(file);
      temporaryPath_ = candidate;
      if (holdTemporary(file)) return;
      discard();
      fail(msg::kTooManyFiles, where);
    }
    if (error != ERROR_FILE_EXISTS) break;
  }
  failOnFile(openFailureMessage(OpenMode::kBulletin, error, true),
             {"", targetPath_}, static_cast<int>(error), where);
}

void BulletinFile::Replacement::writeAll(const char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    DWORD wrote = 0;
    DWORD error = hostCall(FileOperation::kWrite, targetPath_, [&] {
      return WriteFile(handleOf(fd_), data + done, hostChunk(size - done),
                       &wrote, nullptr) != 0;
    });
    // A write that takes nothing has found no room.
    if (error == 0 && wrote == 0) error = ERROR_DISK_FULL;
    if (error != 0) abandon(error);
    done += wrote;
  }
}

void BulletinFile::Replacement::finish() {
  if (const DWORD error = hostCall(FileOperation::kFlush, targetPath_, [&] {
        return FlushFileBuffers(handleOf(fd_)) != 0;
      })) {
    abandon(error);
  }
  finished_ = true;
}

DWORD BulletinFile::Replacement::putInPlace() {
  const HANDLE file = handleOf(fd_);
  if (const DWORD error = letGoOfTemporary(file, [&] {
        return whileInUse([&] {
          return hostCall(FileOperation::kRename, targetPath_,
                          [&] { return renameOpenFile(file, targetPath_); });
        });
      })) {
    return error;
  }
  temporaryPath_.clear();
  // Closed at once: another run may replace the bulletin as soon as no
  // handle is open on it. Its bytes are on disk already, so a close that
  // fails leaves a complete bulletin in place.
  closeQuietly(targetPath_, fd_);
  return 0;
}

void BulletinFile::Replacement::failToReplace(DWORD error) { abandon(error); }

void BulletinFile::Replacement::abandon(DWORD error) {
  discard();
  failOnFile(transferFailureMessage(error), {"", targetPath_},
             static_cast<int>(error), where_);
}

void BulletinFile::Replacement::discard() {
  if (fd_ == -1) return;
  const HANDLE file = handleOf(fd_);
  const bool marked =
      letGoOfTemporary(file, [&] { return DWORD{markForRemoval(file)}; }) != 0;
  closeQuietly(targetPath_, fd_);
  if (!marked) DeleteFileW(wideFromUtf8(temporaryPath_).c_str());
  temporaryPath_.clear();
}

}  // namespace vextrel
