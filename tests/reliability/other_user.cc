/*
 * Builds a setpriv command line that switches to another user, and tells beforehand why that
 * cannot work here; a caller checks for an empty reason first.
 */
#include "reliability/other_user.h"

#include <unistd.h>

namespace vextrel::testing {
namespace {

constexpr char kSetpriv[] = "/usr/bin/setpriv";

}  // namespace

std::string whyNotAsAnotherUser() {
  if (geteuid() != 0) return "not root, so cannot become another user";
  if (access(kSetpriv, X_OK) != 0) {
    return std::string(kSetpriv) + " missing (package util-linux)";
  }
  return "";
}

std::vector<std::string> asUserCommand(
    uid_t uid, const std::vector<std::string>& command) {
  // setpriv's own options come first, since it takes the first other word as the program to run.
  std::vector<std::string> words = {kSetpriv, "--reuid=" + std::to_string(uid),
                                    "--regid=" + std::to_string(kNobodysGroup),
                                    "--clear-groups"};
  words.insert(words.end(), command.begin(), command.end());
  return words;
}

}  // namespace vextrel::testing
