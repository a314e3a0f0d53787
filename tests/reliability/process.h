// Programs started as child processes that a test can hold back, kill and
// wait for, unlike runProgram, which only returns once the program is done.
#ifndef VEXTREL_TESTS_RELIABILITY_PROCESS_H_
#define VEXTREL_TESTS_RELIABILITY_PROCESS_H_

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace vextrel::testing {

// Holds started processes back until open(), so that many start at once.
class StartGate {
 public:
  StartGate();
  ~StartGate();
  StartGate(const StartGate&) = delete;
  StartGate& operator=(const StartGate&) = delete;

  // Lets every process waiting at the gate go on.
  void open();

  // In a child: waits until the gate is opened.
  void pass() const;

 private:
  int readEnd_ = -1;
  int writeEnd_ = -1;
};

// How a process ended.
struct ProcessEnd {
  int exitStatus = -1;  // -1 when it did not exit normally
  int signal = 0;       // the signal that ended it, else 0
};

// Starts `command` (found on the PATH) in `directory`, with standard input
// from /dev/null and standard output and error to `outputPath` (/dev/null
// when empty). With a `gate` the program starts only once it is opened.
pid_t startProcess(const std::vector<std::string>& command,
                   const std::string& directory,
                   const std::string& outputPath = "",
                   const StartGate* gate = nullptr);

// Waits for process `pid` to end.
ProcessEnd waitForProcess(pid_t pid);

// Runs `command` in `directory` to its end and gives how long it took; a
// run that does not exit with status 0 fails the test.
std::chrono::steady_clock::duration timedRun(
    const std::vector<std::string>& command, const std::string& directory);

}  // namespace vextrel::testing

#endif  // VEXTREL_TESTS_RELIABILITY_PROCESS_H_
