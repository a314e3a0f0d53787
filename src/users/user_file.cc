#include "users/user_file.h"

#include <cstring>

#include "platform/files.h"

namespace vextrel {

namespace {

// Where the fields stand in a record.
constexpr std::size_t kNameOffset = 0;
constexpr std::size_t kCityOffset = 47;

// The bytes of the field at `field` before its first zero byte, all of them
// when it holds none.
std::string_view fieldOf(const char* field) {
  const void* zero = std::memchr(field, 0, kUserFieldSize);
  return {field, zero ? static_cast<std::size_t>(
                            static_cast<const char*>(zero) - field)
                      : kUserFieldSize};
}

}  // namespace

UserRecord parseUserRecord(const char* record) {
  return UserRecord{fieldOf(record + kNameOffset), fieldOf(record + kCityOffset)};
}

Text userFilePath(std::string_view userFileDir, const Where& where) {
  return joinText(userFileDir, "USERS.DAT", where);
}

float countUserRecords(std::string_view userFileDir) {
  UserFile file(userFilePath(userFileDir));
  return static_cast<float>(static_cast<double>(file.length()) /
                            static_cast<double>(kUserRecordSize));
}

}  // namespace vextrel
