// The console: standard output for text, the terminal for colours, clearing
// and the key wait. Control sequences go out only when standard output is a
// terminal, so output sent to a log file stays plain text.
#ifndef VEXTREL_PLATFORM_CONSOLE_H_
#define VEXTREL_PLATFORM_CONSOLE_H_

#include <string_view>

namespace vextrel {

class Console {
 public:
  // Finds out once whether standard input and output are terminals.
  Console();

  // True when standard input and standard output are both terminals.
  bool interactive() const { return inputIsTerminal_ && outputIsTerminal_; }

  // Clears the screen and homes the cursor.
  void clearScreen();

  // Sets the foreground to PC text colour `colour` (0-15); background kept.
  void setForeground(int colour);

  // Writes `text` as it is.
  void write(std::string_view text);

  // Ends the current line.
  void lineEnd();

  // Throws away keys already typed, then waits for one key, not echoed.
  void waitForKey();

 private:
  bool inputIsTerminal_ = false;
  bool outputIsTerminal_ = false;
};

}  // namespace vextrel

#endif  // VEXTREL_PLATFORM_CONSOLE_H_
