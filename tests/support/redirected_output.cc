#include "support/redirected_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

namespace vextrel::testing {

struct RedirectedOutput::Host {
  int saved = -1;  // the descriptor standard output had before
  void (*pipeHandler)(int) = SIG_DFL;
};

namespace {

constexpr int kOutput = 1;

}  // namespace

RedirectedOutput::RedirectedOutput(const std::string& path)
    : host_(std::make_unique<Host>()) {
  std::fflush(stdout);
  host_->saved = dup(kOutput);
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(file, kOutput);
  close(file);
}

RedirectedOutput::RedirectedOutput(Broken broken)
    : host_(std::make_unique<Host>()) {
  std::fflush(stdout);
  host_->saved = dup(kOutput);
  // A write to a pipe nobody reads fails with EPIPE, as the run has it.
  host_->pipeHandler = std::signal(SIGPIPE, SIG_IGN);
  if (broken == Broken::kNothing) {
    close(kOutput);
    return;
  }
  int ends[2];
  if (pipe(ends) != 0) return;
  close(ends[0]);
  dup2(ends[1], kOutput);
  close(ends[1]);
}

RedirectedOutput::~RedirectedOutput() {
  dup2(host_->saved, kOutput);
  close(host_->saved);
  std::signal(SIGPIPE, host_->pipeHandler);
}

}  // namespace vextrel::testing
