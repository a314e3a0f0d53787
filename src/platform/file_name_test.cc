/*
 * Checks the file name rule from both sides: whole paths that must pass, then single faults that
 * must not.
 */
#include "platform/file_name.h"

#include <gtest/gtest.h>

#include <string>

namespace vextrel {
namespace {

TEST(IsValidFileNameTest, AcceptsOrdinaryDosAndHostPaths) {
  for (const std::string path :
       {"VEXTRL.CFG", "C:\\BBS\\CALLERS.LOG", "c:NAME", "/srv/bbs/users.dat",
        "..\\OUT\\TODAY.BBS", "A B\\x~y!z(1).$$$", "\x7f\x80\xff", "Q:"}) {
    EXPECT_TRUE(isValidFileName(path)) << path;
  }
}

TEST(IsValidFileNameTest, RejectsEveryForbiddenCharacter) {
  for (const char forbidden : std::string("*?\"+,:;<=>[]|")) {
    // The drive colon is allowed, so only the character added at index 8 can cause the refusal.
    const std::string path = std::string("C:\\BBS\\A") + forbidden + "B.TXT";
    EXPECT_FALSE(isValidFileName(path)) << path;
  }
}

TEST(IsValidFileNameTest, RejectsControlBytes) {
  for (int byte = 0; byte < 32; ++byte) {
    // Appending a char keeps even byte 0 within the string's length, so the check sees it.
    const std::string path = std::string("AB") + static_cast<char>(byte);
    EXPECT_FALSE(isValidFileName(path)) << byte;
  }
}

TEST(IsValidFileNameTest, AllowsAColonOnlyRightAfterALeadingDriveLetter) {
  // In "C::X" the first colon passes and the second, at index 2, fails.
  for (const std::string path :
       {":NAME", "1:NAME", "AB:NAME", "C:\\X:Y", "C::X", "\\C:X"}) {
    EXPECT_FALSE(isValidFileName(path)) << path;
  }
}

}  // namespace
}  // namespace vextrel
