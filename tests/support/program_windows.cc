// Running the program on Windows: CreateProcess with a pipe for its output.
// Under wine a child starts from wine's own environment, not from the one it
// is given, so faketime reaches it only through wine itself: the test runs
// with faketime's library preloaded, reading the fake time from the file
// VEXTREL_FAKETIME_FILE names (see cmake/wine-run.sh), and a run with a fake
// date writes that file while it lasts.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "support/program.h"

namespace vextrel::testing {

namespace {

// `text`, bytes of code page `codePage`, in UTF-16.
std::wstring wideFrom(UINT codePage, const std::string& text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  std::wstring result(static_cast<std::size_t>(MultiByteToWideChar(
                          codePage, 0, text.data(), size, nullptr, 0)),
                      L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), size, result.data(),
                      static_cast<int>(result.size()));
  return result;
}

// Paths and the program's words are UTF-8.
std::wstring wide(const std::string& text) { return wideFrom(CP_UTF8, text); }

// The environment's values are the system's own bytes, code page 437, as
// the program reads them.
std::wstring wideValue(const std::string& text) { return wideFrom(437, text); }

// The Windows path of the fake time file, or "" when there is none.
std::wstring fakeTimeFile() {
  const char* hostPath = std::getenv("VEXTREL_FAKETIME_FILE");
  if (hostPath == nullptr || *hostPath == '\0') return {};
  // Wine's own translation of a host path into a Windows one.
  using Translate = wchar_t* (*)(const char*);
  const auto translate = reinterpret_cast<Translate>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_dos_file_name")));
  if (translate == nullptr) return {};
  wchar_t* path = translate(hostPath);
  if (path == nullptr) return {};
  std::wstring result(path);
  HeapFree(GetProcessHeap(), 0, path);
  return result;
}

// Fakes the date `date` ("YYYY-MM-DD", at noon) for the programs this test
// starts while it lives; does nothing for "".
class FakeDate {
 public:
  explicit FakeDate(const std::string& date) {
    if (date.empty()) return;
    path_ = fakeTimeFile();
    // Written whole under another name first: faketime reads the file at
    // every look at the clock and must never find half of it.
    const std::wstring partial = path_ + L".new";
    const std::string text = "@" + date + " 12:00:00\n";
    const HANDLE file =
        CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD wrote = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &wrote,
              nullptr);
    CloseHandle(file);
    MoveFileExW(partial.c_str(), path_.c_str(), MOVEFILE_REPLACE_EXISTING);
  }
  ~FakeDate() {
    if (!path_.empty()) DeleteFileW(path_.c_str());
  }
  FakeDate(const FakeDate&) = delete;
  FakeDate& operator=(const FakeDate&) = delete;

 private:
  std::wstring path_;
};

// Quotes `word` for a command line as the C runtime splits it.
std::wstring quoted(const std::wstring& word) {
  std::wstring result = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : word) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    result.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    result += c;
  }
  result.append(backslashes * 2, L'\\');
  return result + L"\"";
}

// True when environment entry `entry` sets variable `name`.
bool sets(const std::wstring& entry, const std::string& name) {
  const std::wstring prefix = wide(name) + L"=";
  return CompareStringOrdinal(
             entry.c_str(),
             static_cast<int>(std::min(entry.size(), prefix.size())),
             prefix.c_str(), static_cast<int>(prefix.size()),
             TRUE) == CSTR_EQUAL;
}

// This process's environment with `added` set and the tests' own board
// name left out, as CreateProcessW takes it.
std::wstring environmentBlock(
    const std::vector<std::pair<std::string, std::string>>& added) {
  std::wstring block;
  wchar_t* own = GetEnvironmentStringsW();
  for (const wchar_t* entry = own; *entry != L'\0';
       entry += wcslen(entry) + 1) {
    const std::wstring text(entry);
    bool replaced =
        sets(text, "VEXTREL_BOARD_NAME") || sets(text, "VEXTREL_HTML");
    for (const auto& [name, value] : added) {
      replaced = replaced || sets(text, name);
    }
    if (!replaced) block += text + L'\0';
  }
  FreeEnvironmentStringsW(own);
  for (const auto& [name, value] : added) {
    block += wide(name) + L"=" + wideValue(value) + L'\0';
  }
  return block + L'\0';
}

// Turns the CR LF line ends of `result`'s output into LF, so that the tests
// compare the same texts on every host, and notes whether every line had
// them.
void takeCrLfLineEnds(ProgramResult& result) {
  std::string lines;
  bool everyLine = result.output.find('\n') != std::string::npos;
  for (std::size_t i = 0; i < result.output.size(); ++i) {
    const char c = result.output[i];
    if (c == '\r' && i + 1 < result.output.size() &&
        result.output[i + 1] == '\n') {
      continue;
    }
    if (c == '\n' && (i == 0 || result.output[i - 1] != '\r')) {
      everyLine = false;
    }
    lines += c;
  }
  result.output = std::move(lines);
  result.crLfLineEnds = everyLine;
}

}  // namespace

ProgramResult runProgram(const ProgramRun& run) {
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE readEnd;
  HANDLE writeEnd;
  if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0)) return {};
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  const HANDLE input =
      CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  &inherited, OPEN_EXISTING, 0, nullptr);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = writeEnd;
  // Standard error goes to a file, read once the program is done, so that
  // the two need not be read at once.
  wchar_t directoryOfTemporaries[MAX_PATH + 1];
  wchar_t errorPath[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, directoryOfTemporaries);
  GetTempFileNameW(directoryOfTemporaries, L"vxe", 0, errorPath);
  const HANDLE errorFile = CreateFileW(
      errorPath, GENERIC_READ | GENERIC_WRITE,
      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherited,
      CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
      nullptr);
  startup.hStdError = errorFile;
  std::vector<std::string> words = programCommand(run.binary);
  words.insert(words.end(), run.arguments.begin(), run.arguments.end());
  std::wstring commandLine;
  for (const std::string& word : words) {
    if (!commandLine.empty()) commandLine += L' ';
    commandLine += quoted(wide(word));
  }
  std::wstring environment = environmentBlock(run.environment);
  const std::wstring directory = wide(run.directory);

  const FakeDate fakeDate(run.fakeDate);
  PROCESS_INFORMATION process{};
  const bool started =
      CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                     CREATE_UNICODE_ENVIRONMENT, environment.data(),
                     directory.c_str(), &startup, &process) != 0;
  CloseHandle(writeEnd);
  CloseHandle(input);
  ProgramResult result;
  char buffer[4096];
  DWORD got;
  while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    result.output.append(buffer, got);
  }
  CloseHandle(readEnd);
  takeCrLfLineEnds(result);
  if (started) WaitForSingleObject(process.hProcess, INFINITE);
  SetFilePointer(errorFile, 0, nullptr, FILE_BEGIN);
  while (ReadFile(errorFile, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    result.errors.append(buffer, got);
  }
  CloseHandle(errorFile);
  if (!started) return result;
  DWORD status = 0;
  if (GetExitCodeProcess(process.hProcess, &status)) {
    result.exitStatus = static_cast<int>(status);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return result;
}

std::vector<std::string> programCommand(const std::string& binary) {
  return {binary};
}

bool haveFaketime() { return !fakeTimeFile().empty(); }

}  // namespace vextrel::testing
