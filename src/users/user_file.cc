#include "users/user_file.h"

#include "platform/files.h"

namespace vextrel {

namespace {

constexpr std::size_t kFieldSize = 31;
constexpr std::size_t kNameOffset = 0;
constexpr std::size_t kCityOffset = 47;

// The bytes of a 31-byte field before its first zero byte, all of them when
// it holds none.
Text fieldText(const char* field) {
  const std::string_view bytes(field, kFieldSize);
  const long zero = findText(bytes, std::string_view("\0", 1));
  if (zero == 0) return Text(bytes);
  return leftText(bytes, zero - 1);
}

}  // namespace

UserRecord parseUserRecord(const char* record) {
  return UserRecord{fieldText(record + kNameOffset),
                    fieldText(record + kCityOffset)};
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
