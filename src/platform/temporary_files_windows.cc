#include <windows.h>

#include "platform/host_path.h"
#include "platform/temporary_files.h"
#include "platform/temporary_names.h"
#include "platform/wide_text_windows.h"

namespace vextrel {

namespace {

// True when `found` is a temporary of a file `name`, whatever letter case
// it writes the name in: the file system ignores it.
bool isTemporaryOf(const std::string& found, const std::string& name) {
  if (found.size() <= name.size() + 1) return false;
  const std::wstring written = wideFromUtf8(found.substr(1, name.size()));
  const std::wstring own = wideFromUtf8(name);
  return CompareStringOrdinal(written.data(), static_cast<int>(written.size()),
                              own.data(), static_cast<int>(own.size()),
                              TRUE) == CSTR_EQUAL &&
         isTemporaryNameOf("." + name + found.substr(name.size() + 1), name);
}

}  // namespace

void removeAbandonedTemporaries(const std::string& target) {
  const std::string name = nameOf(target);
  const std::string directory = target.substr(0, target.size() - name.size());
  WIN32_FIND_DATAW entry;
  const HANDLE search = FindFirstFileW(
      wideFromUtf8(directory + "." + name + ".*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::string found = utf8FromWide(entry.cFileName);
    // A live run holds its temporary without delete sharing, so that only
    // the files of runs that are gone can be deleted.
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
        isTemporaryOf(found, name)) {
      DeleteFileW(wideFromUtf8(directory + found).c_str());
    }
  } while (FindNextFileW(search, &entry));
  FindClose(search);
}

}  // namespace vextrel
