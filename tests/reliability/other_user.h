// Runs of a command as another, unprivileged user, for the tests of what the
// program may and may not do without root's rights.
#ifndef VEXTREL_TESTS_RELIABILITY_OTHER_USER_H_
#define VEXTREL_TESTS_RELIABILITY_OTHER_USER_H_

#include <sys/types.h>

#include <string>
#include <vector>

namespace vextrel::testing {

// The user and group ids of nobody, and of another unprivileged user that
// shares its group.
inline constexpr uid_t kNobody = 65534;
inline constexpr uid_t kOtherUser = 65533;
inline constexpr gid_t kNobodysGroup = 65534;

// The reason runs as another user are impossible here, or "".
std::string whyNotAsAnotherUser();

// The words that run `command` as user `uid` of nobody's group, with no other
// groups. The fake clock of this process goes with it through the
// environment: faketime's library keeps each process's clock inside that
// process, so the other user's processes fake it as this one does.
std::vector<std::string> asUserCommand(uid_t uid,
                                       const std::vector<std::string>& command);

}  // namespace vextrel::testing

#endif  // VEXTREL_TESTS_RELIABILITY_OTHER_USER_H_
