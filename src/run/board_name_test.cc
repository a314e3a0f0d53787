#include "run/board_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vextrel {
namespace {

struct NameCase {
  std::string value;
  bool alreadyCodePage437;
  std::string name;
};

// UTF-8 with characters beyond ASCII becomes code page 437; every other
// value, and every value of a host that converts its own, stays as it is.
const NameCase kCases[] = {
    {"The Quiet Lantern", false, "The Quiet Lantern"},
    {"Café Mörkö", false, "Caf\x82 M\x94rk\x94"},
    {"Café Mörkö", true, "Café Mörkö"},
    {"Zoë’s Board", false, "Zo\x89?s Board"},
    {"╔═ BBS ═╗", false, "\xC9\xCD BBS \xCD\xBB"},
    {"Caf\x82 \xCD\xCD", false, "Caf\x82 \xCD\xCD"},
    // Not UTF-8 as a whole: byte for byte.
    {"Café \x82", false, "Café \x82"},
};

TEST(BoardNameTest, Utf8BeyondAsciiBecomesCodePage437) {
  for (const NameCase& given : kCases) {
    EXPECT_EQ(boardNameOf(given.value, given.alreadyCodePage437), given.name)
        << given.value;
  }
}

}  // namespace
}  // namespace vextrel
