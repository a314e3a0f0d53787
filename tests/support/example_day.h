// The day of the bulletins' worked example: the board "Example Board", its
// settings and log date (Mar 15, 1995), and the three calls of that day.
#ifndef VEXTREL_TESTS_SUPPORT_EXAMPLE_DAY_H_
#define VEXTREL_TESTS_SUPPORT_EXAMPLE_DAY_H_

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "bulletin/day_totals.h"
#include "bulletin/layout.h"
#include "calls/call_table.h"
#include "calls/log_date.h"
#include "support/temp_dir.h"

namespace vextrel::testing {

inline constexpr std::string_view kExampleBoardName = "Example Board";

// A rule of both bulletins: 78 bytes of value 196 (CP437 horizontal line).
inline const std::string kRule =
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4";

// A blank line of both bulletins: 78 blanks.
inline const std::string kBlankLine =
    "                                       "
    "                                       ";

// The example's header and footer lines.
BulletinSettings exampleSettings();

// The example's settings, date and board with a table of no calls yet.
struct ExampleDay {
  BulletinSettings settings = exampleSettings();
  Text lastCallers = "0";  // every call is listed
  LogDate logDate{.monthDigits = "03",
                  .monthName = "Mar",
                  .dayDigits = "15",
                  .yearDigits = "95"};
  CallTable table{16};

  // What the bulletins are made from, with the example's board name.
  BulletinData data() const;
  // The calls of `table` that `lastCallers` lists.
  Listing listing() const;
  // The day totals of the calls in `table`, listed for `lastCallers`.
  DayTotals totals() const;
};

// Opens today's next call, logged on at `logonTime` and off at `logoffTime`.
CallRecord& addCall(CallTable& table, std::string_view name,
                    std::string_view logonTime, std::string_view logoffTime);

// Adds the example's three calls; the second of them never logged off.
void addExampleCalls(CallTable& table);

// A test of the bulletin writers on the example day, with the bulletins
// going to TODAY.BBS / TODAY.ANS in a temporary directory.
class ExampleBulletinTest : public ::testing::Test {
 protected:
  ExampleBulletinTest() {
    addExampleCalls(day_.table);
    day_.settings.outputBase = directory_.file("TODAY");
    totals_ = day_.totals();
  }

  TempDir directory_;
  ExampleDay day_;
  DayTotals totals_;
};

}  // namespace vextrel::testing

#endif  // VEXTREL_TESTS_SUPPORT_EXAMPLE_DAY_H_
