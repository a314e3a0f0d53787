// What the tests of the files share on every host: fixtures with a board
// directory of their own, fault hooks, reading a file whole, and on Windows
// another program's handle on a file.
#ifndef VEXTREL_PLATFORM_FILES_TEST_H_
#define VEXTREL_PLATFORM_FILES_TEST_H_

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "platform/fault_hook.h"
#include "platform/files.h"
#include "support/catch_failure.h"
#include "support/temp_dir.h"

namespace vextrel::file_tests {

// The tests' own helpers that every test of the files uses.
using testing::failureOf;
using testing::fileExists;
using testing::listDirectory;
using testing::readFile;
using testing::writeFile;

// Installs a fault hook for one test and removes it afterwards.
class ScopedFaultHook {
 public:
  explicit ScopedFaultHook(FaultHook hook) { setFaultHook(std::move(hook)); }
  ~ScopedFaultHook() { setFaultHook(nullptr); }
};

// A hook that fails calls of `operation` with `error`: every call when
// `nth` is 0, else only the nth.
inline FaultHook failCall(FileOperation operation, int error, int nth = 0) {
  auto calls = std::make_shared<int>(0);
  return [=](FileOperation asked, std::string_view) {
    if (asked != operation) return 0;
    ++*calls;
    return nth == 0 || *calls == nth ? error : 0;
  };
}

// A hook that fails the first `count` calls of `operation` with `error`.
inline FaultHook failFirstCalls(FileOperation operation, int error, int count) {
  auto calls = std::make_shared<int>(0);
  return [=](FileOperation asked, std::string_view) {
    if (asked != operation) return 0;
    return ++*calls <= count ? error : 0;
  };
}

// Every byte of `file`, read `bufferSize` bytes at a time.
inline std::string readAll(ReadOnlyFile& file, std::size_t bufferSize) {
  std::string bytes;
  std::vector<char> buffer(bufferSize);
  while (const std::size_t got = file.readSome(buffer.data(), buffer.size())) {
    bytes.append(buffer.data(), got);
  }
  return bytes;
}

// Every byte of `file`, read at offsets `bufferSize` bytes at a time, up
// to the first read that gives none.
inline std::string readAllAtOffsets(ReadOnlyFile& file,
                                    std::size_t bufferSize) {
  PositionalSource* const source = file.positional();
  if (source == nullptr) return "(cannot be read at offsets)";
  std::string bytes;
  std::vector<char> buffer(bufferSize);
  while (const std::size_t got =
             source->readAt(bytes.size(), buffer.data(), buffer.size())) {
    bytes.append(buffer.data(), got);
  }
  return bytes;
}

// Up to `size` bytes of `file` from byte `offset`.
inline std::string readAt(UserFile& file, std::uint64_t offset,
                          std::size_t size) {
  std::string bytes(size, '\0');
  bytes.resize(file.readAt(offset, bytes.data(), size));
  return bytes;
}

// A board directory for the settings file and the caller log.
class ReadOnlyFileTest : public ::testing::Test {
 protected:
  testing::TempDir dir_;
};

// A board directory for the user file.
class UserFileTest : public ::testing::Test {
 protected:
  testing::TempDir dir_;
};

// A board directory for bulletins, and what a test writes and finds there.
class BulletinFileTest : public ::testing::Test {
 protected:
  void write(BulletinFile& file, std::string_view bytes) {
    file.writeAll(bytes.data(), bytes.size());
  }
  std::vector<std::string> names() const {
    return testing::listDirectory(dir_.path());
  }

  testing::TempDir dir_;
};

#ifdef _WIN32
// Another program's handle on `path`, opened with `sharing`, while it lives.
class OtherProgramsHandle {
 public:
  OtherProgramsHandle(const std::string& path, DWORD sharing)
      : handle_(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, sharing,
                            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                            nullptr)) {
    EXPECT_NE(handle_, INVALID_HANDLE_VALUE) << path;
  }
  ~OtherProgramsHandle() { CloseHandle(handle_); }
  OtherProgramsHandle(const OtherProgramsHandle&) = delete;
  OtherProgramsHandle& operator=(const OtherProgramsHandle&) = delete;

 private:
  HANDLE handle_;
};
#endif

}  // namespace vextrel::file_tests

#endif  // VEXTREL_PLATFORM_FILES_TEST_H_
