// Recording the file operations of a step, and making one of them fail,
// through the platform layer's fault hook.
#ifndef VEXTREL_TESTS_SUPPORT_FILE_CALLS_H_
#define VEXTREL_TESTS_SUPPORT_FILE_CALLS_H_

#include <cstddef>
#include <string>
#include <vector>

#include "platform/fault_hook.h"

namespace vextrel::testing {

// The host's error for a full disk: ERROR_DISK_FULL on Windows, else ENOSPC.
extern const int kDiskFullError;

// One file operation the platform layer asked the fault hook about.
struct FileCall {
  FileOperation operation;
  std::string path;
};

// Records every file operation into `calls` while it lives.
class RecordedFileCalls {
 public:
  explicit RecordedFileCalls(std::vector<FileCall>& calls);
  ~RecordedFileCalls();
  RecordedFileCalls(const RecordedFileCalls&) = delete;
  RecordedFileCalls& operator=(const RecordedFileCalls&) = delete;
};

// Fails the file operation numbered `index` (from 0) with host error
// `error` while it lives.
class FailedFileCall {
 public:
  FailedFileCall(std::size_t index, int error);
  ~FailedFileCall();
  FailedFileCall(const FailedFileCall&) = delete;
  FailedFileCall& operator=(const FailedFileCall&) = delete;
};

}  // namespace vextrel::testing

#endif  // VEXTREL_TESTS_SUPPORT_FILE_CALLS_H_
