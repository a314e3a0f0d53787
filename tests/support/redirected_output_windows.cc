/*
 * Swaps the process's standard output handle for a file, a pipe without a reader or an invalid
 * handle, and puts the saved one back on destruction. SetStdHandle changes the Win32 handle alone;
 * the C runtime's stdout keeps the descriptor it has.
 */
#include <windows.h>

#include "support/redirected_output.h"

namespace vextrel::testing {

struct RedirectedOutput::Host {
  HANDLE saved = INVALID_HANDLE_VALUE;   // standard output before
  HANDLE handle = INVALID_HANDLE_VALUE;  // the one it is now, to close
};

RedirectedOutput::RedirectedOutput(const std::string& path)
    : host_(std::make_unique<Host>()) {
  host_->saved = GetStdHandle(STD_OUTPUT_HANDLE);
  host_->handle = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  SetStdHandle(STD_OUTPUT_HANDLE, host_->handle);
}

RedirectedOutput::RedirectedOutput(Broken broken)
    : host_(std::make_unique<Host>()) {
  host_->saved = GetStdHandle(STD_OUTPUT_HANDLE);
  if (broken == Broken::kPipe) {
    HANDLE readEnd;
    if (CreatePipe(&readEnd, &host_->handle, nullptr, 0)) CloseHandle(readEnd);
  }
  // For kNothing the handle is still INVALID_HANDLE_VALUE here, so a write through it fails.
  SetStdHandle(STD_OUTPUT_HANDLE, host_->handle);
}

RedirectedOutput::~RedirectedOutput() {
  SetStdHandle(STD_OUTPUT_HANDLE, host_->saved);
  if (host_->handle != INVALID_HANDLE_VALUE) CloseHandle(host_->handle);
}

}  // namespace vextrel::testing
