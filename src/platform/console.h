// The console: standard output for text, the terminal for colours, clearing
// and the key wait. Control sequences go out only when standard output is a
// terminal, so output sent to a log file stays plain text.
#ifndef VEXTREL_PLATFORM_CONSOLE_H_
#define VEXTREL_PLATFORM_CONSOLE_H_

#include <string_view>

namespace vextrel {

// The end of a line the console writes: the host's own, CR LF on Windows,
// whose text files and tools take LF alone for no line end, and LF elsewhere.
extern const std::string_view kConsoleLineEnd;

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

  // Writes `text` as it is, but for a line feed, which ends a line as
  // kConsoleLineEnd does.
  void write(std::string_view text);

  // Ends the current line with kConsoleLineEnd.
  void lineEnd();

  // Throws away keys already typed, then waits for one key, not echoed.
  void waitForKey();

 private:
  bool inputIsTerminal_ = false;
  bool outputIsTerminal_ = false;
};

}  // namespace vextrel

#endif  // VEXTREL_PLATFORM_CONSOLE_H_
