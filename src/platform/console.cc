#include "platform/console.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string>

#include "platform/file_failure.h"
#include "platform/interrupts_posix.h"

namespace vextrel {

const std::string_view kConsoleLineEnd = "\n";

namespace {

constexpr int kInput = 0;
constexpr int kOutput = 1;
constexpr int kError = 2;

// The ANSI colour number (0-7) of each of the eight basic PC colours: black,
// blue, green, cyan, red, magenta, brown, light grey.
constexpr int kAnsiOfPcColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Writes all of `text` to descriptor `fd`, unbuffered; gives 0, or the
// host's error when not all of it could be written.
int writeTo(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t wrote = ::write(fd, text.data(), text.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) return errno;
    if (wrote == 0) return EIO;
    text.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return 0;
}

// Writes all of `text` to standard output. Output that cannot be written (a
// closed or broken standard output) is dropped.
void writeOut(std::string_view text) { writeTo(kOutput, text); }

// Lets keys typed just before a fatal stop arrive, so that they are thrown
// away rather than taken as the answer.
void pauseBriefly() {
  timespec pause{0, 200'000'000};
  while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

// Reads one byte from standard input; false when none could be read.
bool readOneByte() {
  char key;
  for (;;) {
    const ssize_t got = ::read(kInput, &key, 1);
    if (got >= 0) return got == 1;
    if (errno != EINTR) return false;
  }
}

}  // namespace

Console::Console()
    : inputIsTerminal_(isatty(kInput) == 1),
      outputIsTerminal_(isatty(kOutput) == 1) {}

void Console::clearScreen() {
  if (outputIsTerminal_) writeOut("\x1b[2J\x1b[H");
}

void Console::setForeground(int colour) {
  if (!outputIsTerminal_) return;
  coloursSet_ = true;
  const int bright = (colour & 8) != 0 ? 90 : 30;
  const int code = bright + kAnsiOfPcColour[colour & 7];
  writeOut("\x1b[" + std::to_string(code) + "m");
}

void Console::write(std::string_view text) { writeOut(text); }

std::string Console::tryWrite(std::string_view text) {
  const int error = writeTo(kOutput, text);
  return error == 0 ? std::string() : hostErrorText(error);
}

void Console::writeErrorLine(std::string_view line) {
  writeTo(kError, std::string(line) + std::string(kConsoleLineEnd));
}

void Console::restoreColours() {
  // The terminal's own foreground colour.
  if (coloursSet_) writeOut("\x1b[39m");
  coloursSet_ = false;
}

void Console::lineEnd() { writeOut(kConsoleLineEnd); }

void Console::waitForKey() {
  pauseBriefly();
  tcflush(kInput, TCIFLUSH);
  termios saved;
  if (tcgetattr(kInput, &saved) != 0) return;
  termios keyMode = saved;
  keyMode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  keyMode.c_cc[VMIN] = 1;
  keyMode.c_cc[VTIME] = 0;
  // A stop signal during the wait puts the terminal back before the run ends.
  const TerminalRestoredOnInterrupt restored(kInput, saved, keyMode);
  if (tcsetattr(kInput, TCSANOW, &keyMode) == 0) readOneByte();
  tcsetattr(kInput, TCSANOW, &saved);
}

}  // namespace vextrel
