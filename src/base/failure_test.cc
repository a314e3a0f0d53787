/*
 * Checks the report line's wording, the form of location codes, their dependence on the call site,
 * and that fail throws its message.
 */
#include "base/failure.h"

#include <gtest/gtest.h>

#include <regex>

namespace vextrel {
namespace {

// The default argument is evaluated where this helper is called, so the code belongs to the
// calling line, not to this one.
Failure failureAtThisLine(const Where& where = Where::current()) {
  return Failure("Overflow", locationOf(where));
}

TEST(FailureTest, ReportLineNamesMessageModuleAndAddress) {
  const Failure failure("File not found", Location{0x0A1B, 0xFF02});
  EXPECT_EQ(reportLine(failure),
            "File not found in module VEXTRL20 at address 0A1B:FF02");
}

TEST(FailureTest, LocationCodeIsUpperCaseHexInTwoHalves) {
  const std::regex form("[0-9A-F]{4}:[0-9A-F]{4}");
  for (const Location location : {Location{0, 0}, Location{0xABCD, 0xEF01},
                                  locationOf(Where::current())}) {
    EXPECT_TRUE(std::regex_match(locationText(location), form))
        << locationText(location);
  }
}

TEST(FailureTest, SameSiteGivesSameCodeAndOtherSitesOthers) {
  auto codeAt = [](int site) {
    // The two calls must stay on separate lines: their codes differ only through the line number.
    return site == 0 ? locationText(failureAtThisLine().location())
                     : locationText(failureAtThisLine().location());
  };
  EXPECT_EQ(codeAt(0), codeAt(0));
  EXPECT_NE(codeAt(0), codeAt(1));
}

TEST(FailureTest, FailThrowsTheMessage) {
  try {
    fail("Disk full");
    // Reached only if fail returns without throwing.
    FAIL() << "fail returned";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.message(), "Disk full");
  }
}

}  // namespace
}  // namespace vextrel
