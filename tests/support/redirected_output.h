// Standard output sent elsewhere while a test's object lives, the same on
// every host: into a file, into a pipe that nobody reads, or nowhere.
#ifndef VEXTREL_TESTS_SUPPORT_REDIRECTED_OUTPUT_H_
#define VEXTREL_TESTS_SUPPORT_REDIRECTED_OUTPUT_H_

#include <memory>
#include <string>

namespace vextrel::testing {

class RedirectedOutput {
 public:
  // Where an output that cannot be written goes.
  enum class Broken {
    kPipe,     // a pipe whose reading end is closed
    kNothing,  // no descriptor or handle at all
  };

  // Standard output to a new file at host path `path`.
  explicit RedirectedOutput(const std::string& path);
  // Standard output that every write fails on, as `broken` says.
  explicit RedirectedOutput(Broken broken);
  // Puts standard output back.
  ~RedirectedOutput();
  RedirectedOutput(const RedirectedOutput&) = delete;
  RedirectedOutput& operator=(const RedirectedOutput&) = delete;

 private:
  struct Host;
  std::unique_ptr<Host> host_;
};

}  // namespace vextrel::testing

#endif  // VEXTREL_TESTS_SUPPORT_REDIRECTED_OUTPUT_H_
