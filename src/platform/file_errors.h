// How the host's errors become the system's failure messages. The message
// depends on how the file was being opened.
#ifndef VEXTREL_PLATFORM_FILE_ERRORS_H_
#define VEXTREL_PLATFORM_FILE_ERRORS_H_

#include <string_view>

namespace vextrel {

// The three ways the system opens a file.
enum class OpenMode {
  kReadOnly,  // the settings file and the caller log
  kUserFile,  // read and write, created when missing, fallbacks to one way
  kBulletin,  // written, created when missing, replaced when present
};

// The message for a failed open (or create) with host error `error`.
std::string_view openFailureMessage(OpenMode mode, int error, bool creating);

// The message for a failed read, write, flush or close.
std::string_view transferFailureMessage(int error);

// The message for a finished bulletin that could not be put in the place of
// the file it replaces: refusals are those of opening it for writing.
std::string_view replaceFailureMessage(int error);

}  // namespace vextrel

#endif  // VEXTREL_PLATFORM_FILE_ERRORS_H_
