/*
 * Checks the index against answers worked out the slow way. Records are packed by userRecord()
 * into the layout of the user file, handed to a RecordIndex in runs, and a caller's name then goes
 * through LowerCallerName into cityFor(). The expected city is either written out in a table or
 * comes from cityRecordByRecord(), which tests each record in file order. One test looks at
 * LowerCallerName alone: its letters and the zero bytes behind them.
 */
#include "users/record_index.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "support/user_records.h"
#include "text/text.h"

namespace vextrel {
namespace {

struct Record {
  std::string name;
  std::string city;
};

// The city of the last record whose name stands in `callName`, record by
// record, the way the cities are defined.
std::optional<std::string> cityRecordByRecord(
    const std::vector<Record>& records, std::string_view callName) {
  // A later match overwrites an earlier one, so the loop must run to the end. Bytes are compared
  // as they stand: names with capitals have to be lower-cased before they come here.
  std::optional<std::string> city;
  for (const Record& record : records) {
    if (callName.find(record.name) != std::string_view::npos) {
      city = record.city;
    }
  }
  return city;
}

// Takes `records` into `index` as the records of a user file, `run`
// records at a time.
void addRecords(RecordIndex& index, const std::vector<Record>& records,
                std::size_t run) {
  // Five records with a run of 2 go in as 2, 2 and 1. A run of 0 would never advance.
  for (std::size_t first = 0; first < records.size(); first += run) {
    // The index keeps its own copy of the texts, so these bytes need to last only for the call.
    std::string taken;
    std::size_t count = 0;
    for (std::size_t i = first; i < records.size() && i < first + run; ++i) {
      taken += testing::userRecord(records[i].name, records[i].city);
      ++count;
    }
    index.addRecords(taken.data(), count);
  }
}

std::optional<std::string> cityFromIndex(const std::vector<Record>& records,
                                         std::uint64_t roomFor,
                                         std::string_view callName) {
  RecordIndex index(roomFor);
  addRecords(index, records, 1);
  const std::optional<std::string_view> city =
      index.cityFor(LowerCallerName(callName));
  // No match and a match with an empty city are different results. The city is copied because the
  // view points into the index, which ends with this function.
  if (!city) return std::nullopt;
  return std::string(*city);
}

// Every byte value at every place of a block, in names short enough for
// the copy on the stack and too long for it.
TEST(LowerCallerName, LowerCasesAsLowerTextDoes) {
  // The stack copy has 256 bytes, 32 of them for the zero bytes: 224 is the longest name that
  // fits, and 225 goes to longCopy_.
  for (const std::size_t length :
       {0, 1, 15, 16, 17, 31, 32, 33, 224, 225, 300}) {
    for (int first = 0; first < 256; first += 37) {
      std::string name;
      // 11 is odd, so the bytes run through all 256 values before one repeats; the name of 300
      // bytes gets that far.
      for (std::size_t i = 0; i < length; ++i) {
        name += static_cast<char>((first + i * 11) % 256);
      }
      const LowerCallerName lower(name);
      EXPECT_EQ(lower.text(), lowerText(name)) << length << " from " << first;
      // cityFor() reads 32 bytes from each start it looks up, so from the last byte of a name it
      // reads 31 past the end.
      const char* after = lower.text().data() + length;
      EXPECT_EQ(std::string(after, LowerCallerName::kPadding),
                std::string(LowerCallerName::kPadding, '\0'))
          << length << " from " << first;
    }
  }
}

TEST(RecordIndex, FindsTheLastRecordWhoseNameStandsInTheCallersName) {
  const std::string longest(31, 'q');
  struct Case {
    const char* what;
    std::vector<Record> records;
    std::string callName;
    std::optional<std::string> city;
  };
  // In "xmothwin" only 7 bytes remain from the "m" on, so length 8 is masked off and "mot" is
  // found. The text with a zero byte gives its length, 3, as the literal would otherwise end after
  // the "a".
  const std::vector<Case> cases = {
      {"no record", {}, "moth", std::nullopt},
      {"no name in the caller's", {{"owl", "Hoot"}}, "moth", std::nullopt},
      {"the whole name", {{"moth", "Denton"}}, "moth", "Denton"},
      {"a part of the name", {{"moth", "Denton"}}, "behemoth rider", "Denton"},
      {"the later of two matches",
       {{"moth", "Denton"}, {"moth rider", "Ayr"}},
       "moth rider",
       "Ayr"},
      {"the later record of one name",
       {{"moth", "Denton"}, {"owl", "Hoot"}, {"moth", "Ayr"}},
       "moth",
       "Ayr"},
      {"an earlier longer match loses to a later shorter one",
       {{"moth rider", "Ayr"}, {"moth", "Denton"}},
       "moth rider",
       "Denton"},
      {"a name of 31 bytes at the end of a longer caller's name",
       {{longest, "Far"}},
       "sir " + longest,
       "Far"},
      {"an empty city", {{"moth", ""}}, "moth", ""},
      {"a name of one byte", {{"q", "One"}}, "aqa", "One"},
      {"a name of two bytes at the end",
       {{"ha", "Two"}, {"hb", "Three"}},
       "xxha",
       "Two"},
      {"a name whose first two bytes begin no other name",
       {{"zebra", "Zoo"}, {"ze", "Short"}, {"\x8E\x84x", "Far"}},
       "a\x8E\x84x zebr",
       "Far"},
      {"a name at the end of a caller's name of hundreds of bytes",
       {{"moth", "Denton"}},
       std::string(300, 'x') + "moth",
       "Denton"},
      {"a name at the start of a caller's name of hundreds of bytes",
       {{"moth", "Denton"}},
       "moth" + std::string(300, 'x'),
       "Denton"},
      {"a short name that begins a longer one, in a text too short for it",
       {{"mothwing", "Long"}, {"mot", "Short"}},
       "xmothwin",
       "Short"},
      {"a zero byte in the caller's name ends no name",
       {{"ab", "Two"}},
       std::string("a\0b", 3),
       std::nullopt},
      {"a record name taken lower-cased",
       {{"MoTH", "Denton"}, {"OWL", "Hoot"}},
       "behemoth",
       "Denton"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cityFromIndex(c.records, c.records.size(), c.callName), c.city)
        << c.what;
  }
}

// Names of every length and of bytes of every value but zero: each is found
// by its lower-cased form inside a longer caller's name, whatever the
// letter case it is written in, and the later of two records that differ
// only in case wins.
TEST(RecordIndex, FindsNamesOfEveryLengthAndByte) {
  // A fixed seed gives the same names on each run of a build, so a failure can be repeated.
  std::mt19937 random(19931031);
  auto byte = [&] {
    return static_cast<char>(
        std::uniform_int_distribution<int>(1, 255)(random));
  };
  auto lower = [](std::string text) {
    for (char& c : text) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
  };
  auto upper = [](std::string text) {
    for (char& c : text) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
  };
  for (int round = 0; round < 20; ++round) {
    std::vector<Record> records;
    for (std::size_t length = 1; length <= 31; ++length) {
      std::string name;
      for (std::size_t i = 0; i < length; ++i) name += byte();
      records.push_back({name, "first" + std::to_string(length)});
      records.push_back({upper(name), "upper" + std::to_string(length)});
      // A byte more would make 32, which is past the longest name.
      if (length < 31) {
        records.push_back({byte() + name, "longer" + std::to_string(length)});
      }
    }
    // With room for one record, texts_ has to move to larger blocks as records come in; the other
    // rounds reserve enough at the start.
    RecordIndex index(round % 2 == 0 ? 1 : records.size());
    addRecords(index, records, static_cast<std::size_t>(round + 1));
    for (const Record& record : records) {
      // The bytes put around the name can be names themselves or join into others, so the expected
      // city comes from all the records, not from this one alone.
      const std::string callName = "\xFF" + lower(record.name) + "\x01";
      const std::optional<std::string_view> found =
          index.cityFor(LowerCallerName(callName));
      std::vector<Record> lowered = records;
      for (Record& each : lowered) each.name = lower(each.name);
      ASSERT_EQ(found ? std::optional<std::string>(*found) : std::nullopt,
                cityRecordByRecord(lowered, callName))
          << "round " << round << ", record " << record.city;
    }
  }
}

TEST(RecordIndex, AgreesWithTestingEveryRecordWhileItGrows) {
  std::mt19937 random(20240607);
  auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  // Few letters, so that names repeat and stand in one another.
  auto text = [&](int shortest, int longest) {
    std::string word;
    for (int n = pick(shortest, longest); n > 0; --n)
      word += "ab c"[pick(0, 3)];
    return word;
  };
  for (int round = 0; round < 40; ++round) {
    std::vector<Record> records;
    // An index made for one record starts with 1024 slots and grows at its 513th different name.
    // Only round 0 can have that many.
    for (int r = pick(0, round == 0 ? 5000 : 300); r > 0; --r) {
      // Names have at least one byte: find() would match an empty name everywhere, while the index
      // passes it over.
      records.push_back({text(1, pick(0, 9) == 0 ? 31 : 6), text(0, 5)});
    }
    RecordIndex index(round % 2 == 0 ? 1 : records.size());
    addRecords(index, records, static_cast<std::size_t>(pick(1, 300)));
    for (int c = 0; c < 50; ++c) {
      // The caller's name may be empty, which must give no city.
      const std::string callName = text(0, pick(0, 9) == 0 ? 60 : 12);
      const std::optional<std::string_view> found =
          index.cityFor(LowerCallerName(callName));
      ASSERT_EQ(found ? std::optional<std::string>(*found) : std::nullopt,
                cityRecordByRecord(records, callName))
          << "round " << round << ", caller \"" << callName << "\"";
    }
  }
}

}  // namespace
}  // namespace vextrel
