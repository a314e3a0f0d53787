// The board's user file: 256-byte records with no header, numbered from 1.
// It is only read; a missing one is created empty.
#ifndef VEXTREL_USERS_USER_FILE_H_
#define VEXTREL_USERS_USER_FILE_H_

#include <cstddef>
#include <cstring>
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
// as those bytes are. Inline: the location pass parses every record.
inline UserRecord parseUserRecord(const char* record) {
  // The bytes of the field at `field` before its first zero byte, all of
  // them when it holds none.
  const auto fieldAt = [](const char* field) {
    const void* zero = std::memchr(field, 0, kUserFieldSize);
    return std::string_view(
        field,
        zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - field)
             : kUserFieldSize);
  };
  constexpr std::size_t kNameOffset = 0;
  constexpr std::size_t kCityOffset = 47;
  return {fieldAt(record + kNameOffset), fieldAt(record + kCityOffset)};
}

// The path of the user file in `userFileDir`.
Text userFilePath(std::string_view userFileDir,
                  const Where& where = Where::current());

// The user file's length / 256 in single precision; creates a missing file.
float countUserRecords(std::string_view userFileDir);

}  // namespace vextrel

#endif  // VEXTREL_USERS_USER_FILE_H_
