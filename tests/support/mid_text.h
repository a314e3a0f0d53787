// The text primitive that cuts a field out of a line: the scan of the caller
// log cuts its fields as views instead (calls/caller_log.cc), and tests hold
// it to the same rules.
#ifndef VEXTREL_TESTS_SUPPORT_MID_TEXT_H_
#define VEXTREL_TESTS_SUPPORT_MID_TEXT_H_

#include <string_view>

#include "base/where.h"
#include "text/text.h"

namespace vextrel::testing {

// Up to `count` bytes of `text` from position `start`; a count below 0 or a
// start below 1 is "Illegal function call".
Text midText(std::string_view text, long start, long count,
             const Where& where = Where::current());

}  // namespace vextrel::testing

#endif  // VEXTREL_TESTS_SUPPORT_MID_TEXT_H_
