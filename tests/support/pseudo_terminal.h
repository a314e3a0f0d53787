// A pseudo-terminal for tests of what the program does on a terminal: the
// program's side to give it as its console, and the user's side to type on
// and to read what it shows.
#ifndef VEXTREL_TESTS_SUPPORT_PSEUDO_TERMINAL_H_
#define VEXTREL_TESTS_SUPPORT_PSEUDO_TERMINAL_H_

#include <string>
#include <string_view>

namespace vextrel::testing {

class PseudoTerminal {
 public:
  // Opens a new pseudo-terminal; ready() tells whether the host gave one.
  PseudoTerminal();
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  // True when both sides are open.
  bool ready() const { return program_ >= 0; }

  // The descriptor of the program's side, the terminal itself.
  int programSide() const { return program_; }

  // Types `keys` as the user; a failure to send them all fails the test.
  void type(std::string_view keys) const;

  // What the program has shown since the last call, waiting up to `waitMs`
  // for the first byte and then until nothing more comes for 50 ms.
  std::string screen(int waitMs = 1000) const;

 private:
  int user_ = -1;
  int program_ = -1;
};

}  // namespace vextrel::testing

#endif  // VEXTREL_TESTS_SUPPORT_PSEUDO_TERMINAL_H_
