#include "support/program.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace vextrel::testing {

namespace {

// The command line: the program itself, or faketime in front of it.
std::vector<std::string> commandLine(const ProgramRun& run) {
  if (run.fakeDate.empty()) return {run.binary};
  return {"faketime", run.fakeDate + " 12:00:00", run.binary};
}

}  // namespace

ProgramResult runProgram(const ProgramRun& run) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  const std::vector<std::string> command = commandLine(run);
  const pid_t child = fork();
  if (child == 0) {
    const int input = open("/dev/null", O_RDONLY);
    dup2(input, 0);
    dup2(pipeEnds[1], 1);
    dup2(pipeEnds[1], 2);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    if (chdir(run.directory.c_str()) != 0) _exit(126);
    for (const auto& [name, value] : run.environment) {
      setenv(name.c_str(), value.c_str(), 1);
    }
    std::vector<char*> argv;
    for (const std::string& word : command) {
      argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(pipeEnds[1]);
  ProgramResult result;
  char buffer[4096];
  ssize_t got;
  while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
    result.output.append(buffer, static_cast<std::size_t>(got));
  }
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  return result;
}

bool haveFaketime() {
  return std::system("command -v faketime >/dev/null 2>&1") == 0;
}

}  // namespace vextrel::testing
