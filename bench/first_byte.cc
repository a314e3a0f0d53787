// Times how soon a program writes its first byte, and how soon it ends, when
// started in a board directory with its output going to a pipe: the wait a
// caller has before the board shows anything.
//
//   first_byte DIRECTORY PROGRAM [--runs N]
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Times {
  double firstByte = 0;  // milliseconds from the start to the first byte
  double end = 0;        // milliseconds from the start to the exit
};

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start)
      .count();
}

// Runs `program` once in `directory`; false when it cannot be started.
bool timeOneRun(const std::string& directory, const std::string& program,
                Times& times) {
  int output[2];
  if (pipe(output) != 0) return false;
  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    const int input = open("/dev/null", O_RDONLY);
    if (input < 0 || dup2(input, 0) < 0 || dup2(output[1], 1) < 0 ||
        dup2(output[1], 2) < 0 || chdir(directory.c_str()) != 0) {
      _exit(127);
    }
    close(output[0]);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(output[1]);
  char byte;
  bool first = true;
  while (read(output[0], &byte, 1) == 1) {
    if (first) times.firstByte = millisecondsSince(start);
    first = false;
  }
  int status = 0;
  waitpid(child, &status, 0);
  times.end = millisecondsSince(start);
  close(output[0]);
  return !first && WIFEXITED(status) && WEXITSTATUS(status) != 127;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && !(argc == 5 && std::string_view(argv[3]) == "--runs")) {
    std::cerr << "usage: first_byte DIRECTORY PROGRAM [--runs N]\n";
    return 2;
  }
  const int runs = argc == 5 ? std::max(1, std::atoi(argv[4])) : 200;
  // The program is started after the change of directory.
  char* program = realpath(argv[2], nullptr);
  if (program == nullptr) {
    std::cerr << "first_byte: no program " << argv[2] << "\n";
    return 1;
  }
  std::vector<double> firstBytes;
  std::vector<double> ends;
  for (int run = 0; run < runs; ++run) {
    Times times;
    if (!timeOneRun(argv[1], program, times)) {
      std::cerr << "first_byte: " << program << " did not run in " << argv[1]
                << "\n";
      return 1;
    }
    firstBytes.push_back(times.firstByte);
    ends.push_back(times.end);
  }
  std::cout << "first byte after " << median(firstBytes) << " ms, end after "
            << median(ends) << " ms (medians of " << runs << " runs)\n";
  std::free(program);
  return 0;
}
