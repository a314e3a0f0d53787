// The board's user file: 256-byte records with no header, numbered from 1.
// It is only read; a missing one is created empty.
#ifndef VEXTREL_USERS_USER_FILE_H_
#define VEXTREL_USERS_USER_FILE_H_

#include <cstddef>
#include <string_view>

#include "text/text.h"

namespace vextrel {

// The size of one user record in bytes.
inline constexpr std::size_t kUserRecordSize = 256;

// The width of each field of a user record that this program reads.
inline constexpr std::size_t kUserFieldSize = 31;

// The part of a user record this program reads, as views of its bytes.
struct UserRecord {
  std::string_view name;  // bytes 0-30 before the first zero byte (all 31
                          // if none)
  std::string_view city;  // bytes 47-77 before the first zero byte (all 31
                          // if none)
};

// The name and city of the kUserRecordSize bytes at `record`, valid as long
// as those bytes are.
UserRecord parseUserRecord(const char* record);

// The path of the user file in `userFileDir`.
Text userFilePath(std::string_view userFileDir,
                  const Where& where = Where::current());

// The user file's length / 256 in single precision; creates a missing file.
float countUserRecords(std::string_view userFileDir);

}  // namespace vextrel

#endif  // VEXTREL_USERS_USER_FILE_H_
