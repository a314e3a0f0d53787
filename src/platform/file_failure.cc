/*
 * Bundles both file names and the host's error text into the failure's cause; error 0 leaves the
 * text empty.
 */
#include "platform/file_failure.h"

#include "base/failure.h"

namespace vextrel {

void failOnFile(std::string_view message, const FileNames& names, int error,
                const Where& where) {
  fail(message,
       FailureCause{names.dosPath, names.hostPath,
                    error == 0 ? std::string() : hostErrorText(error)},
       where);
}

}  // namespace vextrel
