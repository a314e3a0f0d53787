/*
 * Checks how a record's bytes become a name and a city, how the file's path is joined and how its
 * length becomes a count. The parsing tests build a record in memory and compare views into it, so
 * the record must outlive the comparisons. The counting tests work on real directories: each makes
 * a TempDir and passes its path with a slash at the end, because userFilePath adds none.
 */
#include "users/user_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/failure_messages.h"
#include "support/catch_failure.h"
#include "support/temp_dir.h"
#include "support/user_records.h"

namespace vextrel {
namespace {

using testing::failureOf;
using testing::userRecord;

TEST(ParseUserRecord, TakesEachFieldUpToItsFirstZeroByte) {
  using namespace std::string_literals;
  const std::string full(31, 'N');
  struct Case {
    std::string nameField;
    std::string cityField;
    std::string name;
    std::string city;
  };
  // Texts with a zero byte inside carry the s suffix, since a conversion from a plain literal
  // would stop at that zero.
  const std::vector<Case> cases = {
      {"Moth Rider", "Ayr", "Moth Rider", "Ayr"},
      {"", "", "", ""},
      {"Moth ", " Denton ", "Moth ", " Denton "},
      {"Moth\0Rider"s, "Ayr\0Hill"s, "Moth", "Ayr"},
      {"\0Moth"s, "Ayr", "", "Ayr"},
      {"\x8E"
       "ric",
       "K\x94ln",
       "\x8E"
       "ric",
       "K\x94ln"},
      // A field without a zero byte gives all of its 31 bytes, no more.
      {full, full, full, full},
  };
  for (const Case& c : cases) {
    const std::string record = userRecord(c.nameField, c.cityField);
    const UserRecord parsed = parseUserRecord(record.data());
    EXPECT_EQ(parsed.name, c.name) << c.nameField;
    EXPECT_EQ(parsed.city, c.city) << c.cityField;
  }
}

// The first zero byte at every place of both fields, the bytes around it of
// every other value, so that no byte is taken for the zero and no byte
// beyond the field for its text.
TEST(ParseUserRecord, StopsAtTheFirstZeroByteWhereverItStands) {
  for (std::size_t length = 0; length <= 31; ++length) {
    std::string name;
    std::string city;
    for (std::size_t i = 0; i < 31; ++i) {
      // The remainder by 255 is added to 1 or taken from 255, so both bytes stay within 1 to 255
      // and no zero appears by chance. At length 0 the name starts 1, 38, 75 and the city 255,
      // 202, 149.
      name += static_cast<char>(1 + (i * 37 + length) % 255);
      city += static_cast<char>(255 - (i * 53 + length) % 255);
    }
    // At length 31 no zero is set, so the whole field is the text.
    if (length < 31) name[length] = city[length] = '\0';
    std::string record = userRecord(name, city);
    // The bytes after each field, which are not read as part of it.
    record[31] = record[78] = 'x';
    const UserRecord parsed = parseUserRecord(record.data());
    EXPECT_EQ(parsed.name, name.substr(0, length)) << length;
    EXPECT_EQ(parsed.city, city.substr(0, length)) << length;
  }
}

TEST(UserFilePath, AppendsTheFileNameWithoutASeparator) {
  EXPECT_EQ(userFilePath("C:\\BBS\\"), "C:\\BBS\\USERS.DAT");
  EXPECT_EQ(userFilePath(""), "USERS.DAT");
  EXPECT_EQ(userFilePath("C:\\BBS"), "C:\\BBSUSERS.DAT");
}

TEST(CountUserRecords, IsTheLengthInRecordsWithItsFraction) {
  struct Case {
    std::size_t length;
    float count;
  };
  // Dividing these lengths by 256 is exact in a float, so plain equality holds: 1000 / 256 =
  // 3.90625.
  const std::vector<Case> cases = {
      {0, 0},   {100, 0.390625f}, {255, 0.99609375f},
      {256, 1}, {512, 2},         {1000, 3.90625f},
  };
  for (const Case& c : cases) {
    testing::TempDir dir;
    testing::writeFile(dir.file("USERS.DAT"), std::string(c.length, 'x'));
    EXPECT_EQ(countUserRecords(dir.path() + "/"), c.count)
        << c.length << " bytes";
  }
}

TEST(CountUserRecords, CreatesAMissingFileEmptyAndLeavesIt) {
  testing::TempDir dir;
  EXPECT_EQ(countUserRecords(dir.path() + "/"), 0);
  ASSERT_TRUE(testing::fileExists(dir.file("USERS.DAT")));
  EXPECT_EQ(testing::readFile(dir.file("USERS.DAT")), "");
  // This time the file exists and is empty; the count stays 0.
  EXPECT_EQ(countUserRecords(dir.path() + "/"), 0);
}

TEST(CountUserRecords, LeavesTheFileUnchanged) {
  testing::TempDir dir;
  const std::string bytes = userRecord("Moth", "Denton") + "tail";
  testing::writeFile(dir.file("USERS.DAT"), bytes);
  countUserRecords(dir.path() + "/");
  EXPECT_EQ(testing::readFile(dir.file("USERS.DAT")), bytes);
}

TEST(CountUserRecords, ReportsAMissingDirectory) {
  testing::TempDir dir;
  EXPECT_EQ(failureOf([&] { countUserRecords(dir.path() + "/MISSING/"); }),
            msg::kPathNotFound);
}

}  // namespace
}  // namespace vextrel
