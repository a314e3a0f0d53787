// The console: standard output for text, the terminal for colours, clearing
// and the key wait. Control sequences go out only when standard output is a
// terminal, so output sent to a log file stays plain text.
#ifndef VEXTREL_PLATFORM_CONSOLE_H_
#define VEXTREL_PLATFORM_CONSOLE_H_

#include <string>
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

  // Writes `text` as write() does; gives "", or the host's words for what
  // kept standard output from taking all of it (a full disk, a closed pipe).
  std::string tryWrite(std::string_view text);

  // Writes `line`, UTF-8, and a line end to standard error: what a person
  // reads beside the report and the bulletins. Dropped when it cannot be
  // written.
  void writeErrorLine(std::string_view line);

  // Puts back the colours the terminal had before the run set any.
  void restoreColours();

  // Ends the current line with kConsoleLineEnd.
  void lineEnd();

  // Throws away keys already typed, then waits for one key, not echoed.
  void waitForKey();

 private:
  bool inputIsTerminal_ = false;
  bool outputIsTerminal_ = false;
  bool coloursSet_ = false;
  // Windows: the console's attributes at the start; unused elsewhere.
  [[maybe_unused]] int startColours_ = 0;
};

}  // namespace vextrel

#endif  // VEXTREL_PLATFORM_CONSOLE_H_
