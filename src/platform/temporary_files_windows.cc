#include <windows.h>

#include "platform/held_temporary_windows.h"
#include "platform/host_path.h"
#include "platform/temporary_files.h"
#include "platform/temporary_names.h"
#include "platform/wide_text_windows.h"

namespace vextrel {

namespace {

// True when `found` is a temporary of a file `name`, whatever letter case
// it writes the name in: the file system ignores it.
bool isTemporaryOf(const std::string& found, const std::string& name) {
  const std::string stem(temporaryStemOf(name));
  if (found.size() <= stem.size() + 1) return false;
  const std::wstring written = wideFromUtf8(found.substr(1, stem.size()));
  const std::wstring own = wideFromUtf8(stem);
  return CompareStringOrdinal(written.data(), static_cast<int>(written.size()),
                              own.data(), static_cast<int>(own.size()),
                              TRUE) == CSTR_EQUAL &&
         isTemporaryNameOf("." + stem + found.substr(stem.size() + 1), name);
}

// Attributes that no temporary of a run has.
constexpr DWORD kNeverATemporary = FILE_ATTRIBUTE_DIRECTORY |
                                   FILE_ATTRIBUTE_REPARSE_POINT |
                                   FILE_ATTRIBUTE_READONLY;

// Removes temporary `path` when its run is gone. A live run holds its
// temporary without delete sharing, so only the file of a run that is gone
// opens for deleting; it is then removed through that handle, and only when
// it is a plain file with no other name.
void removeIfAbandoned(const std::string& path) {
  const HANDLE file = CreateFileW(
      wideFromUtf8(path).c_str(), DELETE | FILE_READ_ATTRIBUTES,
      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
      nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  BY_HANDLE_FILE_INFORMATION information;
  if (GetFileInformationByHandle(file, &information) &&
      (information.dwFileAttributes & kNeverATemporary) == 0 &&
      information.nNumberOfLinks == 1) {
    markForRemoval(file);
  }
  CloseHandle(file);
}

}  // namespace

void removeAbandonedTemporaries(const std::string& target) {
  const std::string name = nameOf(target);
  const std::string directory = target.substr(0, target.size() - name.size());
  WIN32_FIND_DATAW entry;
  const HANDLE search = FindFirstFileW(
      wideFromUtf8(directory + "." + std::string(temporaryStemOf(name)) + ".~*")
          .c_str(),
      &entry);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::string found = utf8FromWide(entry.cFileName);
    if ((entry.dwFileAttributes & kNeverATemporary) == 0 &&
        isTemporaryOf(found, name)) {
      removeIfAbandoned(directory + found);
    }
  } while (FindNextFileW(search, &entry));
  FindClose(search);
}

}  // namespace vextrel
