// The files of a run. Each is closed when its object goes out of scope, so a
// failure closes whatever file is open on its way out.
#ifndef VEXTREL_PLATFORM_FILES_H_
#define VEXTREL_PLATFORM_FILES_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/byte_stream.h"
#include "base/where.h"

namespace vextrel {

// A file that is only read: the settings file and the caller log. A file on
// disk may be read at offsets too, by several threads at once.
class ReadOnlyFile : public ByteSource, public PositionalSource {
 public:
  // Opens `dosPath`; failures as for a file only read ("File not found", ...).
  explicit ReadOnlyFile(std::string_view dosPath,
                        const Where& where = Where::current());
  ~ReadOnlyFile() override;
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  // Reads up to `size` bytes; 0 at the end. A read error ends the run.
  std::size_t readSome(char* buffer, std::size_t size) override;

  // This file, when it is one on disk; null for a pipe or a device, which
  // can only be read front to back.
  PositionalSource* positional() override { return onDisk_ ? this : nullptr; }

  // Reads up to `size` bytes from byte `offset` on; 0 at the end. A read
  // error ends the run, with the same failure as readSome's.
  std::size_t readAt(std::uint64_t offset, char* buffer,
                     std::size_t size) override;

  // The file's size when it was opened, as a hint for how to read it; 0
  // when the host could not tell.
  std::uint64_t sizeWhenOpened() const { return sizeWhenOpened_; }

 private:
  // The open file and its host path: each host has its own.
  struct Host;
  std::unique_ptr<Host> host_;
  Where where_;
  std::uint64_t sizeWhenOpened_ = 0;
  bool onDisk_ = false;  // a regular file, which can be read at offsets
};

// The user file: opened read-write with fallbacks to write-only and then
// read-only, created empty when missing, and never changed by this program.
class UserFile {
 public:
  explicit UserFile(std::string_view dosPath,
                    const Where& where = Where::current());
  ~UserFile();
  UserFile(const UserFile&) = delete;
  UserFile& operator=(const UserFile&) = delete;

  // The file's length in bytes.
  std::uint64_t length(const Where& where = Where::current());

  // Reads up to `size` bytes from byte `offset`; fewer only at the end.
  std::size_t readAt(std::uint64_t offset, char* buffer, std::size_t size,
                     const Where& where = Where::current());

 private:
  // The open file and its host path: each host has its own.
  struct Host;
  std::unique_ptr<Host> host_;
};

// A bulletin being written. The bytes go to a new temporary file in the
// bulletin's directory, which replaces the bulletin only when a Renewal puts
// it in place after finish() has flushed it to disk; until then the previous
// bulletin stays as it was, and a file not put in place is removed when the
// object goes, or when a stop signal ends the run. The temporary file is held
// while it lives (locked; on Windows, open without delete sharing), and the
// temporaries of runs that are gone are removed first. A bulletin that is a
// symbolic link renews the link's final target, in the target's directory.
// Its failures are reported at the `where` it was begun with.
class BulletinFile : public ByteSink {
 public:
  // Who may read a file that did not exist before; one that did keeps the
  // owner and permissions it had.
  enum class NewFileReaders {
    kAsCreated,  // as the user's file-creation mask has it
    kEveryone,   // mode 0644, for a web server; Windows has no such mode
  };

  explicit BulletinFile(std::string_view dosPath,
                        const Where& where = Where::current());
  BulletinFile(std::string_view dosPath, NewFileReaders readers,
               const Where& where = Where::current());
  ~BulletinFile() override;
  BulletinFile(const BulletinFile&) = delete;
  BulletinFile& operator=(const BulletinFile&) = delete;

  // Writes all bytes; a full disk ends the run with "Disk full".
  void writeAll(const char* data, std::size_t size) override;

  // Flushes the whole file to disk and ends its writing; it waits, still
  // held, for its Renewal to put it in place.
  void finish();

 private:
  friend class Renewal;

  // The temporary file being written and what puts it in place: each host
  // has its own.
  class Replacement;
  std::unique_ptr<Replacement> replacement_;
};

// The files of a run that are renewed together: each is written whole to
// its temporary and finished first, and only then are all put in place, in
// the order they were begun, so that a failure before that leaves every
// previous file as it was. A failure while they are put in place puts back
// those already renewed where the host can swap two names (Linux); a stop
// signal waits until all are in place.
class Renewal {
 public:
  Renewal();
  ~Renewal();
  Renewal(const Renewal&) = delete;
  Renewal& operator=(const Renewal&) = delete;

  // Begins the file `dosPath`, which lives as long as the renewal; its
  // failures are reported at `where`.
  BulletinFile& begin(std::string_view dosPath,
                      const Where& where = Where::current());

  // Begins it so, giving a file that is new the `readers` asked for.
  BulletinFile& begin(std::string_view dosPath,
                      BulletinFile::NewFileReaders readers,
                      const Where& where = Where::current());

  // Puts every file begun in its place, in the order begun, finishing any
  // not finished yet. A failure is that file's own, at its `where`.
  void putInPlace();

 private:
  std::vector<std::unique_ptr<BulletinFile>> files_;
};

// Removes the temporaries that runs which are gone left of the file at
// `dosPath` (temporary_files.h), so that every run clears them, also one
// that fails before it writes. Does nothing where the path leads to no
// directory; a run that writes the file reports that when it comes to it.
void removeAbandonedTemporariesOf(std::string_view dosPath);

}  // namespace vextrel

#endif  // VEXTREL_PLATFORM_FILES_H_
