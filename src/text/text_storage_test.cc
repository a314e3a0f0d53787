/*
 * Charges a local counter up to the budget, then past it.
 */
#include "text/text_storage.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "base/failure_messages.h"
#include "support/catch_failure.h"

namespace vextrel {
namespace {

using testing::failureOf;

TEST(TextStorageTest, CountsUpToTheBudget) {
  std::size_t used = 0;
  chargeTextStorage(used, 100);
  chargeTextStorage(used, 0);
  EXPECT_EQ(used, 100u);
  // Lands exactly on the budget, which is still allowed.
  chargeTextStorage(used, kTextStorageBytes - 100);
  EXPECT_EQ(used, kTextStorageBytes);
}

TEST(TextStorageTest, PastTheBudgetIsOutOfStringSpace) {
  std::size_t used = kTextStorageBytes;
  EXPECT_EQ(failureOf([&] { chargeTextStorage(used, 1); }),
            msg::kOutOfStringSpace);
  used = 10;
  // 10 + SIZE_MAX wraps to 9, so a check that added first would let this through.
  EXPECT_EQ(failureOf([&] { chargeTextStorage(used, SIZE_MAX); }),
            msg::kOutOfStringSpace);
}

}  // namespace
}  // namespace vextrel
