/*
 * Checks the names' form through the public functions: made names are hidden, distinct, short
 * enough and recognised again, and near misses are refused. The random part differs between runs,
 * so the tests slice made names at fixed offsets instead of comparing whole ones.
 */
#include "platform/temporary_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace vextrel {
namespace {

TEST(TemporaryNamesTest, NamesAHiddenFileBesideTheTarget) {
  std::set<std::string> names;
  for (int i = 0; i < 50; ++i) {
    const std::string name = temporaryNameFor("/srv/bbs/TODAY.BBS");
    ASSERT_TRUE(name.starts_with("/srv/bbs/.TODAY.BBS.~")) << name;
    EXPECT_TRUE(name.ends_with("~")) << name;
    // The directory "/srv/bbs/" is 9 bytes, and isTemporaryNameOf takes a name without one.
    EXPECT_TRUE(isTemporaryNameOf(name.substr(9), "TODAY.BBS")) << name;
    names.insert(name);
  }
  EXPECT_EQ(names.size(), 50u);
  EXPECT_TRUE(temporaryNameFor("TODAY.ANS").starts_with(".TODAY.ANS.~"));
}

TEST(TemporaryNamesTest, ATemporarysNameFitsWheneverTheTargetsDoes) {
  // From a target of 240 bytes on, each name made is exactly 255 bytes long.
  for (std::size_t length = 1; length <= kLongestFileName; ++length) {
    const std::string target(length, 'T');
    const std::string name = temporaryNameFor(target);
    EXPECT_LE(name.size(), kLongestFileName) << length;
    EXPECT_TRUE(isTemporaryNameOf(name, target)) << length;
  }
  // Cut between the characters of UTF-8, never inside one.
  std::string accented;
  // 254 bytes in two-byte characters, more than the 240 a stem may have.
  for (int i = 0; i < 127; ++i) accented += "\xC3\xA9";
  EXPECT_EQ(temporaryStemOf(accented).size() % 2, 0u);
  EXPECT_LE(temporaryNameFor(accented).size(), kLongestFileName);
}

TEST(TemporaryNamesTest, TellsItsTemporariesFromOtherNames) {
  const std::string made = temporaryNameFor("TODAY.BBS");
  ASSERT_TRUE(isTemporaryNameOf(made, "TODAY.BBS"));
  std::string checkChanged = made;
  char& check = checkChanged[checkChanged.size() - 2];
  check = check == 'A' ? 'B' : 'A';
  // After the 12 bytes of ".TODAY.BBS.~" the random part takes bytes 12 to 21, the check 22 and
  // the closing "~" 23.
  const std::string random = made.substr(12, 10);
  // The lowercase name is refused because the stem is compared byte for byte.
  const std::string others[] = {
      checkChanged,
      ".TODAY.BBS.~" + random.substr(1) + made.substr(22),
      ".TODAY.BBS.~" + random + "x" + made.substr(22),
      ".TODAY.BBS.~-" + random.substr(1) + made.substr(22),
      made.substr(0, made.size() - 1),
      made + "~",
      ".TODAY.ANS" + made.substr(10),
      made.substr(1),
      ".today.bbs" + made.substr(10),
      ".TODAY.BBS.backup",
      ".TODAY.ANS.261225",
      ".TODAY.BBS.x7Kq2Z",
      "TODAY.BBS",
  };
  for (const std::string& name : others) {
    EXPECT_FALSE(isTemporaryNameOf(name, "TODAY.BBS")) << name;
  }
}

}  // namespace
}  // namespace vextrel
