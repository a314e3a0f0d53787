/*
 * Joins the user file's path without adding a separator and counts records from the file's length
 * alone, so a partial record counts as a fraction.
 */
#include "users/user_file.h"

#include "platform/files.h"

namespace vextrel {

Text userFilePath(std::string_view userFileDir, const Where& where) {
  return joinText(userFileDir, "USERS.DAT", where);
}

float countUserRecords(std::string_view userFileDir) {
  UserFile file(userFilePath(userFileDir));
  return static_cast<float>(static_cast<double>(file.length()) /
                            static_cast<double>(kUserRecordSize));
}

}  // namespace vextrel
