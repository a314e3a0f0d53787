// The console of Windows: colours, clearing and the key wait on a console
// of its own.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/console.h"

namespace vextrel {
namespace {

// Makes `handle` standard handle `which` until the object goes.
class Redirection {
 public:
  // Swapping the standard handle is enough to steer a Console, which calls GetStdHandle afresh for
  // each operation. The new handle stays the caller's: nothing here closes it, so it must outlive
  // this object.
  Redirection(DWORD which, HANDLE handle)
      : which_(which), saved_(GetStdHandle(which)) {
    SetStdHandle(which, handle);
  }
  ~Redirection() { SetStdHandle(which_, saved_); }
  Redirection(const Redirection&) = delete;
  Redirection& operator=(const Redirection&) = delete;

 private:
  DWORD which_;
  HANDLE saved_;
};

// The console's screen buffer and input, when this process has a console it
// can draw on and type into.
struct ConsoleHandles {
  // CreateFileW gives this same value when it fails, so the destructor's test covers a handle that
  // was never opened.
  HANDLE screen = INVALID_HANDLE_VALUE;
  HANDLE keyboard = INVALID_HANDLE_VALUE;

  ConsoleHandles() {
    // These names reach the process's console even when its standard handles are redirected, as
    // under a test runner that captures output.
    screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
    keyboard = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
  }
  ~ConsoleHandles() {
    if (screen != INVALID_HANDLE_VALUE) CloseHandle(screen);
    if (keyboard != INVALID_HANDLE_VALUE) CloseHandle(keyboard);
  }
  ConsoleHandles(const ConsoleHandles&) = delete;
  ConsoleHandles& operator=(const ConsoleHandles&) = delete;

  // Asks each handle a question that only a console of the right kind can answer, so a failed open
  // gives false too.
  bool usable() const {
    CONSOLE_SCREEN_BUFFER_INFO info;
    DWORD events;
    return GetConsoleScreenBufferInfo(screen, &info) &&
           GetNumberOfConsoleInputEvents(keyboard, &events);
  }
  WORD attributes() const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(screen, &info);
    return info.wAttributes;
  }
  // Types `key` as the user: one key going down and up again.
  void type(wchar_t key) const {
    // Record 0 is the press and record 1 the release. The wait returns on the press, so the
    // release stays in the queue.
    INPUT_RECORD records[2]{};
    for (int i = 0; i < 2; ++i) {
      records[i].EventType = KEY_EVENT;
      records[i].Event.KeyEvent.bKeyDown = i == 0;
      records[i].Event.KeyEvent.wRepeatCount = 1;
      records[i].Event.KeyEvent.wVirtualKeyCode = static_cast<WORD>(key);
      records[i].Event.KeyEvent.uChar.UnicodeChar = key;
    }
    DWORD written;
    WriteConsoleInputW(keyboard, records, 2, &written);
  }
  DWORD pendingEvents() const {
    DWORD events = 0;
    GetNumberOfConsoleInputEvents(keyboard, &events);
    return events;
  }
};

constexpr char kNoConsole[] =
    "this process has no console to draw on (under wine, a program whose "
    "output is a pipe has none)";

TEST(ConsoleTest, IsInteractiveOnlyWithBothEndsOnTheConsole) {
  ConsoleHandles console;
  if (!console.usable()) GTEST_SKIP() << kNoConsole;
  const HANDLE nothing = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
  {
    Redirection input(STD_INPUT_HANDLE, console.keyboard);
    Redirection output(STD_OUTPUT_HANDLE, console.screen);
    EXPECT_TRUE(Console().interactive());
  }
  {
    Redirection input(STD_INPUT_HANDLE, nothing);
    Redirection output(STD_OUTPUT_HANDLE, console.screen);
    EXPECT_FALSE(Console().interactive());
  }
  CloseHandle(nothing);
}

TEST(ConsoleTest, SetsTheForegroundAndKeepsTheBackground) {
  ConsoleHandles console;
  if (!console.usable()) GTEST_SKIP() << kNoConsole;
  const WORD before = console.attributes();
  SetConsoleTextAttribute(console.screen, BACKGROUND_BLUE | FOREGROUND_RED);
  {
    Redirection output(STD_OUTPUT_HANDLE, console.screen);
    Console vextrel;
    // The attribute starts as 0x14, blue background and red foreground. Colour 11 keeps the 0x10
    // and replaces the low four bits with 0x0B, giving 0x1B; a background lost on the way would
    // show in the comparison.
    for (const int colour : {11, 15, 0, 6, 8}) {
      vextrel.setForeground(colour);
      EXPECT_EQ(console.attributes(), BACKGROUND_BLUE | colour) << colour;
    }
    vextrel.clearScreen();
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(console.screen, &info);
    EXPECT_EQ(info.dwCursorPosition.X, 0);
    EXPECT_EQ(info.dwCursorPosition.Y, 0);
  }
  // The screen buffer outlives the test, so its attributes are put back by hand.
  SetConsoleTextAttribute(console.screen, before);
}

TEST(ConsoleTest, WaitsForAFreshKeyAndTakesItWithoutEcho) {
  ConsoleHandles console;
  if (!console.usable()) GTEST_SKIP() << kNoConsole;
  FlushConsoleInputBuffer(console.keyboard);
  // Eleven characters leave 22 records, a press and a release for each.
  for (const wchar_t key : std::wstring(L"typed early")) console.type(key);

  // The key is pressed once the typed keys are thrown away.
  std::atomic<bool> done = false;
  // The count falls to zero when waitForKey flushes the queue, after its pause, and only then is
  // the fresh key typed; sooner, it would be flushed too. `done` frees the thread if the wait ends
  // early.
  std::thread user([&] {
    while (!done && console.pendingEvents() != 0) Sleep(1);
    if (!done) console.type(L'k');
  });
  {
    Redirection input(STD_INPUT_HANDLE, console.keyboard);
    Console().waitForKey();
  }
  done = true;
  user.join();
  // Only the key's release is left over.
  EXPECT_LE(console.pendingEvents(), 1u);
}

}  // namespace
}  // namespace vextrel
