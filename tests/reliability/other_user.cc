#include "reliability/other_user.h"

#include <unistd.h>

#include <cstdlib>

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
  std::vector<std::string> words = {"/usr/bin/env",
                                    "-u",
                                    "LD_PRELOAD",
                                    "-u",
                                    "FAKETIME_SHARED",
                                    kSetpriv,
                                    "--reuid=" + std::to_string(uid),
                                    "--regid=" + std::to_string(kNobodysGroup),
                                    "--clear-groups"};
  if (const char* fakeTime = std::getenv("FAKETIME")) {
    for (const char* word : {"faketime", "-f", fakeTime}) {
      words.push_back(word);
    }
  }
  words.insert(words.end(), command.begin(), command.end());
  return words;
}

}  // namespace vextrel::testing
