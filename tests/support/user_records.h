// Building user-file records for tests.
#ifndef VEXTREL_TESTS_SUPPORT_USER_RECORDS_H_
#define VEXTREL_TESTS_SUPPORT_USER_RECORDS_H_

#include <string>
#include <string_view>

namespace vextrel::testing {

// A 256-byte user record with `nameField` at byte 0 and `cityField` at byte
// 47, each at most 31 bytes and padded with zero bytes to 31; every other
// byte is a "#", which the program must never read.
std::string userRecord(std::string_view nameField, std::string_view cityField);

}  // namespace vextrel::testing

#endif  // VEXTREL_TESTS_SUPPORT_USER_RECORDS_H_
