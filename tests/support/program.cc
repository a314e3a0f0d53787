#include "support/program.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <sstream>

namespace vextrel::testing {

namespace {

#ifndef VEXTREL_PROGRAM_EMULATOR
#define VEXTREL_PROGRAM_EMULATOR ""
#endif
#ifndef VEXTREL_FAKETIME_PRELOAD
#define VEXTREL_FAKETIME_PRELOAD ""
#endif

// faketime's setting for a clock that starts at noon of `date` in this
// process's time zone, in seconds since the epoch, so that a time zone the
// program is given does not move it; "" when `date` is no date.
std::string noonOf(const std::string& date) {
  std::tm noon{};
  std::istringstream text(date);
  text >> std::get_time(&noon, "%Y-%m-%d");
  if (text.fail()) return "";
  noon.tm_hour = 12;
  noon.tm_isdst = -1;
  return "@" + std::to_string(std::mktime(&noon));
}

// Sets this process's clock to `fakeTime`, faketime's setting: faketime's
// library preloaded with its settings, each process's fake clock its own (no
// state shared through /dev/shm), the steady clock real. A cross build's
// emulator takes the library and hands the time on to the program.
void fakeClock(const char* fakeTime) {
  setenv("LD_PRELOAD", VEXTREL_FAKETIME_PRELOAD, 1);
  setenv("FAKETIME", fakeTime, 1);
  setenv("FAKETIME_FMT", "%s", 1);
  setenv("FAKETIME_DONT_FAKE_MONOTONIC", "1", 1);
  unsetenv("FAKETIME_SHARED");
}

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

// The command line: the program itself, behind the wrapper.
std::vector<std::string> commandLine(const ProgramRun& run) {
  std::vector<std::string> command = wrapperWords();
  const std::vector<std::string> program = programCommand(run.binary);
  command.insert(command.end(), program.begin(), program.end());
  command.insert(command.end(), run.arguments.begin(), run.arguments.end());
  return command;
}

}  // namespace

ProgramResult runProgram(const ProgramRun& run) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  // Standard error goes to a file, read once the program is done, so that
  // the two need not be read at once.
  std::FILE* errorFile = std::tmpfile();
  if (errorFile == nullptr) return {};
  const std::vector<std::string> command = commandLine(run);
  const std::string fakeTime = noonOf(run.fakeDate);
  const pid_t child = fork();
  if (child == 0) {
    const int input = open("/dev/null", O_RDONLY);
    dup2(input, 0);
    dup2(pipeEnds[1], 1);
    dup2(fileno(errorFile), 2);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    if (chdir(run.directory.c_str()) != 0) _exit(126);
    unsetenv("VEXTREL_BOARD_NAME");
    unsetenv("VEXTREL_HTML");
    if (!fakeTime.empty()) fakeClock(fakeTime.c_str());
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
  std::rewind(errorFile);
  std::size_t read;
  while ((read = std::fread(buffer, 1, sizeof buffer, errorFile)) > 0) {
    result.errors.append(buffer, read);
  }
  std::fclose(errorFile);
  return result;
}

std::vector<std::string> programCommand(const std::string& binary) {
  std::vector<std::string> command = wordsOf(VEXTREL_PROGRAM_EMULATOR);
  command.push_back(binary);
  return command;
}

bool haveFaketime() {
  const std::string preload = VEXTREL_FAKETIME_PRELOAD;
  if (preload.empty()) return false;
  std::istringstream libraries(preload);
  for (std::string library; std::getline(libraries, library, ':');) {
    if (access(library.c_str(), R_OK) != 0) return false;
  }
  return true;
}

}  // namespace vextrel::testing
