/*
 * Each class sets a fault hook when made and an empty one when destroyed. The destructor does not
 * bring back an earlier hook, so the lifetimes of two such objects should not overlap.
 */
#include "support/file_calls.h"

#include <cerrno>
#include <memory>
#include <string_view>

namespace vextrel::testing {

#ifdef _WIN32
const int kDiskFullError = 112;  // ERROR_DISK_FULL
#else
const int kDiskFullError = ENOSPC;
#endif

RecordedFileCalls::RecordedFileCalls(std::vector<FileCall>& calls) {
  // The hook holds `calls` by reference, so the vector must outlive this object.
  setFaultHook([&calls](FileOperation operation, std::string_view path) {
    calls.push_back({operation, std::string(path)});
    return 0;
  });
}

RecordedFileCalls::~RecordedFileCalls() { setFaultHook({}); }

FailedFileCall::FailedFileCall(std::size_t index, int error) {
  // Shared, so that copies of the hook count together. With index 2, the third operation gets
  // `error` and those before and after it get 0.
  auto calls = std::make_shared<std::size_t>(0);
  setFaultHook([=](FileOperation, std::string_view) {
    return (*calls)++ == index ? error : 0;
  });
}

FailedFileCall::~FailedFileCall() { setFaultHook({}); }

}  // namespace vextrel::testing
