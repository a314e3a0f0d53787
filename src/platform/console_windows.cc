// The Windows console: colours and clearing through the console's own
// character attributes, whose bits are those of the PC text palette, and the
// key wait through its input records, which are never echoed.
#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/console.h"
#include "platform/file_failure.h"
#include "platform/wide_text_windows.h"

namespace vextrel {

const std::string_view kConsoleLineEnd = "\r\n";

namespace {

// The bits of a character attribute that hold the foreground colour.
constexpr WORD kForegroundBits = 0x0F;

// Modifier and lock keys, which are no key press on their own.
bool isModifierKey(WORD key) {
  switch (key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
    case VK_LWIN:
    case VK_RWIN:
      return true;
    default:
      return false;
  }
}

HANDLE input() { return GetStdHandle(STD_INPUT_HANDLE); }

HANDLE output() { return GetStdHandle(STD_OUTPUT_HANDLE); }

HANDLE errorOutput() { return GetStdHandle(STD_ERROR_HANDLE); }

bool isConsole(HANDLE handle) {
  DWORD mode;
  return GetConsoleMode(handle, &mode) != 0;
}

// Writes all of `text` to `handle`; gives 0, or the host's error when not
// all of it could be written.
DWORD writeTo(HANDLE handle, std::string_view text) {
  while (!text.empty()) {
    DWORD wrote = 0;
    const DWORD size = static_cast<DWORD>(
        std::min<std::size_t>(text.size(), std::size_t{1} << 20));
    if (!WriteFile(handle, text.data(), size, &wrote, nullptr)) {
      return GetLastError();
    }
    if (wrote == 0) return ERROR_WRITE_FAULT;
    text.remove_prefix(wrote);
  }
  return 0;
}

// Writes all of `text` to standard output. Output that cannot be written (a
// closed or broken standard output) is dropped.
void writeOut(std::string_view text) { writeTo(output(), text); }

// `text` with each line ending in CR LF, as Windows's text files and
// programs have them: a line feed without a carriage return before it gets
// one.
std::string withCrLf(std::string_view text) {
  std::string lines;
  lines.reserve(text.size() + text.size() / 32);
  char previous = '\0';
  for (const char c : text) {
    if (c == '\n' && previous != '\r') lines += '\r';
    lines += c;
    previous = c;
  }
  return lines;
}

// Reads input records until a key goes down; false when none can be read.
bool readOneKey() {
  for (;;) {
    INPUT_RECORD record;
    DWORD got = 0;
    if (!ReadConsoleInputW(input(), &record, 1, &got) || got == 0) {
      return false;
    }
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown &&
        !isModifierKey(record.Event.KeyEvent.wVirtualKeyCode)) {
      return true;
    }
  }
}

}  // namespace

Console::Console()
    : inputIsTerminal_(isConsole(input())),
      outputIsTerminal_(isConsole(output())) {
  CONSOLE_SCREEN_BUFFER_INFO screen;
  if (outputIsTerminal_ && GetConsoleScreenBufferInfo(output(), &screen)) {
    startColours_ = screen.wAttributes;
  }
}

void Console::clearScreen() {
  if (!outputIsTerminal_) return;
  CONSOLE_SCREEN_BUFFER_INFO screen;
  if (!GetConsoleScreenBufferInfo(output(), &screen)) return;
  const DWORD cells =
      static_cast<DWORD>(screen.dwSize.X) * static_cast<DWORD>(screen.dwSize.Y);
  const COORD home{0, 0};
  DWORD done;
  FillConsoleOutputCharacterW(output(), L' ', cells, home, &done);
  FillConsoleOutputAttribute(output(), screen.wAttributes, cells, home, &done);
  SetConsoleCursorPosition(output(), home);
}

void Console::setForeground(int colour) {
  if (!outputIsTerminal_) return;
  CONSOLE_SCREEN_BUFFER_INFO screen;
  if (!GetConsoleScreenBufferInfo(output(), &screen)) return;
  const WORD kept = screen.wAttributes & static_cast<WORD>(~kForegroundBits);
  SetConsoleTextAttribute(output(),
                          kept | (static_cast<WORD>(colour) & kForegroundBits));
  coloursSet_ = true;
}

void Console::write(std::string_view text) { writeOut(withCrLf(text)); }

std::string Console::tryWrite(std::string_view text) {
  const DWORD error = writeTo(output(), withCrLf(text));
  return error == 0 ? std::string() : hostErrorText(static_cast<int>(error));
}

void Console::writeErrorLine(std::string_view line) {
  const std::string ended = std::string(line) + std::string(kConsoleLineEnd);
  // A console shows UTF-16; a file or pipe takes the UTF-8 as it is.
  if (isConsole(errorOutput())) {
    const std::wstring wide = wideFromUtf8(ended);
    DWORD wrote = 0;
    WriteConsoleW(errorOutput(), wide.data(), static_cast<DWORD>(wide.size()),
                  &wrote, nullptr);
    return;
  }
  writeTo(errorOutput(), ended);
}

void Console::restoreColours() {
  if (coloursSet_) {
    SetConsoleTextAttribute(output(), static_cast<WORD>(startColours_));
  }
  coloursSet_ = false;
}

void Console::lineEnd() { writeOut(kConsoleLineEnd); }

void Console::waitForKey() {
  // Lets keys typed just before a fatal stop arrive, so that they are thrown
  // away rather than taken as the answer.
  Sleep(200);
  FlushConsoleInputBuffer(input());
  readOneKey();
}

}  // namespace vextrel
