#include "support/program.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace vextrel::testing {

namespace {

#ifndef VEXTREL_PROGRAM_EMULATOR
#define VEXTREL_PROGRAM_EMULATOR ""
#endif

// The words of `text`, split at blanks.
std::vector<std::string> wordsOf(const char* text) {
  std::vector<std::string> words;
  std::istringstream stream(text ? text : "");
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

// The words of VEXTREL_TEST_WRAPPER, a tool such as valgrind that the
// program is run under; none when it is unset.
std::vector<std::string> wrapperWords() {
  return wordsOf(std::getenv("VEXTREL_TEST_WRAPPER"));
}

// The command line: the program itself, behind the wrapper and faketime.
std::vector<std::string> commandLine(const ProgramRun& run) {
  std::vector<std::string> command;
  if (!run.fakeDate.empty()) {
    command = {"faketime", run.fakeDate + " 12:00:00"};
  }
  const std::vector<std::string> wrapper = wrapperWords();
  command.insert(command.end(), wrapper.begin(), wrapper.end());
  const std::vector<std::string> program = programCommand(run.binary);
  command.insert(command.end(), program.begin(), program.end());
  command.insert(command.end(), run.arguments.begin(), run.arguments.end());
  return command;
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
    unsetenv("VEXTREL_BOARD_NAME");
    unsetenv("VEXTREL_HTML");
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

std::vector<std::string> programCommand(const std::string& binary) {
  std::vector<std::string> command = wordsOf(VEXTREL_PROGRAM_EMULATOR);
  command.push_back(binary);
  return command;
}

bool haveFaketime() {
  return std::system("command -v faketime >/dev/null 2>&1") == 0;
}

}  // namespace vextrel::testing
