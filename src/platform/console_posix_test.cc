// The console of a POSIX host on a pseudo-terminal: colours, clearing, the
// key wait and the terminal put back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "platform/console.h"
#include "support/pseudo_terminal.h"

namespace vextrel {
namespace {

using testing::PseudoTerminal;

// Points descriptor `fd` at `target` until the object goes.
class Redirection {
 public:
  // The copy from dup keeps the old target open while `fd` points elsewhere. Flushing first sends
  // text that stdio still holds to the old target instead of the new one.
  Redirection(int fd, int target) : fd_(fd), saved_(dup(fd)) {
    std::fflush(stdout);
    dup2(target, fd_);
  }
  ~Redirection() {
    dup2(saved_, fd_);
    close(saved_);
  }

 private:
  int fd_;
  int saved_;
};

// Of the control characters, compares only the two that waitForKey sets.
bool sameTerminalMode(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag &&
         a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

TEST(ConsoleTest, SendsColoursAndClearingToATerminal) {
  PseudoTerminal terminal;
  if (!terminal.ready()) GTEST_SKIP() << "no pseudo-terminal";
  {
    // Must come before the Console, whose constructor asks only once whether descriptor 1 is a
    // terminal.
    Redirection output(1, terminal.programSide());
    Console console;
    console.clearScreen();
    // Colour 11 has bit 8 set, so its base is 90; 11 & 7 is 3, which maps to ANSI 6 and gives 96.
    // Colour 4 has base 30 and maps to 1, giving 31.
    for (const int colour : {11, 15, 0, 1, 4, 6, 7, 8, 12, 14}) {
      console.setForeground(colour);
    }
  }
  EXPECT_EQ(terminal.screen(),
            "\x1b[2J\x1b[H\x1b[96m\x1b[97m\x1b[30m\x1b[34m\x1b[31m\x1b[33m"
            "\x1b[37m\x1b[90m\x1b[91m\x1b[93m");
}

TEST(ConsoleTest, IsInteractiveOnlyWithBothEndsOnATerminal) {
  PseudoTerminal terminal;
  if (!terminal.ready()) GTEST_SKIP() << "no pseudo-terminal";
  const int nothing = open("/dev/null", O_RDWR);
  {
    Redirection input(0, terminal.programSide());
    Redirection output(1, terminal.programSide());
    EXPECT_TRUE(Console().interactive());
  }
  {
    Redirection input(0, nothing);
    Redirection output(1, terminal.programSide());
    EXPECT_FALSE(Console().interactive());
  }
  close(nothing);
}

TEST(ConsoleTest, WaitsForAFreshKeyWithoutEchoAndRestoresTheTerminal) {
  PseudoTerminal terminal;
  if (!terminal.ready()) GTEST_SKIP() << "no pseudo-terminal";
  const int program = terminal.programSide();
  termios before;
  ASSERT_EQ(tcgetattr(program, &before), 0);
  // A whole line, ended by a line feed, so a read in line mode could take it at once if the wait
  // did not flush it.
  terminal.type("typed early\n");
  terminal.screen();  // its echo, from before the wait

  // The key is pressed once the console is waiting for it.
  std::atomic<bool> done = false;
  std::atomic<bool> pressed = false;
  std::thread user([&] {
    termios mode;
    while (!done) {
      // ICANON goes off only after waitForKey has flushed the input, so a key typed from here on
      // cannot be thrown away with the early ones. `done` ends the loop if the wait returned
      // without changing the mode; otherwise join() would hang.
      if (tcgetattr(program, &mode) == 0 && (mode.c_lflag & ICANON) == 0) {
        terminal.type("k");
        pressed = true;
        return;
      }
      usleep(1000);
    }
  });
  {
    Redirection input(0, program);
    Console().waitForKey();
  }
  done = true;
  user.join();

  EXPECT_TRUE(pressed);
  termios after;
  ASSERT_EQ(tcgetattr(program, &after), 0);
  EXPECT_TRUE(sameTerminalMode(before, after));
  int unread = -1;
  ASSERT_EQ(ioctl(program, FIONREAD, &unread), 0);
  EXPECT_EQ(unread, 0) << "the keys typed early were not thrown away";
  EXPECT_EQ(terminal.screen(100), "") << "the key was echoed";
}

}  // namespace
}  // namespace vextrel
