// The board's user file: 256-byte records with no header, numbered from 1.
// It is only read; a missing one is created empty.
#ifndef VEXTREL_USERS_USER_FILE_H_
#define VEXTREL_USERS_USER_FILE_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "logscan/byte_block.h"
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

// Whether userFieldLength() compares the bytes of a field at once: on hosts
// where a block's flags become bits in a few instructions.
#if defined(__SSE2__) || (defined(__ARM_NEON) && defined(__aarch64__))
#define VEXTREL_USER_FIELD_BLOCKS 1
#endif

// The length of the text of the field of kUserFieldSize bytes at `field`:
// its bytes before the first zero byte, all of them when it holds none. The
// byte after the field is read too, and ignored: each field this program
// reads ends well inside its record.
inline std::size_t userFieldLength(const char* field) {
#if defined(VEXTREL_USER_FIELD_BLOCKS)
  static_assert(2 * kByteBlockSize == kUserFieldSize + 1);
  const ByteBlock zero{};
  const std::uint32_t zeros =
      bitsOf(equalBytes(loadBlock(field), zero)) |
      bitsOf(equalBytes(loadBlock(field + kByteBlockSize), zero))
          << kByteBlockSize |
      std::uint32_t{1} << kUserFieldSize;
  return static_cast<std::size_t>(std::countr_zero(zeros));
#else
  const void* zero = std::memchr(field, 0, kUserFieldSize);
  return zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - field)
              : kUserFieldSize;
#endif
}

// Where the fields this program reads begin in a record.
inline constexpr std::size_t kUserNameOffset = 0;
inline constexpr std::size_t kUserCityOffset = 47;

// The name and city of the kUserRecordSize bytes at `record`, valid as long
// as those bytes are. Inline: the location pass parses every record.
inline UserRecord parseUserRecord(const char* record) {
  const char* name = record + kUserNameOffset;
  const char* city = record + kUserCityOffset;
  return {std::string_view(name, userFieldLength(name)),
          std::string_view(city, userFieldLength(city))};
}

// The path of the user file in `userFileDir`.
Text userFilePath(std::string_view userFileDir,
                  const Where& where = Where::current());

// The user file's length / 256 in single precision; creates a missing file.
float countUserRecords(std::string_view userFileDir);

}  // namespace vextrel

#endif  // VEXTREL_USERS_USER_FILE_H_
