/*
 * Forks children with redirected standard streams and collects how they ended. The gate is a pipe
 * that carries no data: children block reading it until the last write end closes, which gives
 * them all end of file. They wait after their setup, so only the exec remains.
 */
#include "reliability/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace vextrel::testing {

StartGate::StartGate() {
  int ends[2];
  // Close-on-exec keeps a started program from holding a write end, which would leave the gate
  // shut.
  if (pipe2(ends, O_CLOEXEC) == 0) {
    readEnd_ = ends[0];
    writeEnd_ = ends[1];
  }
}

StartGate::~StartGate() {
  open();
  if (readEnd_ >= 0) close(readEnd_);
}

void StartGate::open() {
  if (writeEnd_ >= 0) close(writeEnd_);
  writeEnd_ = -1;
}

void StartGate::pass() const {
  // The child's inherited write end goes first, or its own read would never see end of file.
  if (writeEnd_ >= 0) close(writeEnd_);
  char ignored;
  while (read(readEnd_, &ignored, 1) < 0 && errno == EINTR) {
  }
  close(readEnd_);
}

pid_t startProcess(const std::vector<std::string>& command,
                   const std::string& directory, const std::string& outputPath,
                   const StartGate* gate) {
  std::vector<char*> argv;
  for (const std::string& word : command) {
    argv.push_back(const_cast<char*>(word.c_str()));
  }
  argv.push_back(nullptr);
  const char* output = outputPath.empty() ? "/dev/null" : outputPath.c_str();
  const pid_t child = fork();
  if (child != 0) return child;
  const int input = open("/dev/null", O_RDONLY);
  const int sink = open(output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // _exit skips the exit handlers and unflushed output copied from the parent.
  if (input < 0 || sink < 0 || chdir(directory.c_str()) != 0) _exit(126);
  dup2(input, 0);
  dup2(sink, 1);
  dup2(sink, 2);
  if (gate != nullptr) gate->pass();
  execvp(argv[0], argv.data());
  _exit(127);
}

ProcessEnd waitForProcess(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return {};
  }
  ProcessEnd end;
  if (WIFEXITED(status)) end.exitStatus = WEXITSTATUS(status);
  // A child killed by signal 9 gives exitStatus -1 and signal 9.
  if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
  return end;
}

std::chrono::steady_clock::duration timedRun(
    const std::vector<std::string>& command, const std::string& directory) {
  const auto start = std::chrono::steady_clock::now();
  const ProcessEnd end = waitForProcess(startProcess(command, directory));
  EXPECT_EQ(end.exitStatus, 0) << "signal " << end.signal;
  return std::chrono::steady_clock::now() - start;
}

}  // namespace vextrel::testing
