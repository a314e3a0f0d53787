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
    ASSERT_TRUE(name.starts_with("/srv/bbs/.TODAY.BBS.")) << name;
    EXPECT_TRUE(isTemporaryNameOf(name.substr(9), "TODAY.BBS")) << name;
    names.insert(name);
  }
  EXPECT_GT(names.size(), 45u);
  EXPECT_TRUE(temporaryNameFor("TODAY.ANS").starts_with(".TODAY.ANS."));
}

TEST(TemporaryNamesTest, TellsItsTemporariesFromOtherNames) {
  struct Case {
    const char* name;
    bool temporary;
  };
  const Case cases[] = {
      {".TODAY.BBS.x7Kq2Z", true},  {".TODAY.BBS.000000", true},
      {".TODAY.BBS.x7Kq2", false},  {".TODAY.BBS.x7Kq2Zz", false},
      {".TODAY.BBS.x7-q2Z", false}, {".TODAY.ANS.x7Kq2Z", false},
      {"TODAY.BBS.x7Kq2Z", false},  {".TODAY.BBSxx7Kq2Z", false},
      {".today.bbs.x7Kq2Z", false}, {"TODAY.BBS", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isTemporaryNameOf(c.name, "TODAY.BBS"), c.temporary) << c.name;
  }
}

}  // namespace
}  // namespace vextrel
