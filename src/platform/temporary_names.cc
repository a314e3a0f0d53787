#include "platform/temporary_names.h"

#include <random>

#include "platform/host_path.h"

namespace vextrel {

namespace {

constexpr std::string_view kSuffixAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kSuffixLength = 6;

std::string randomSuffix() {
  static std::mt19937 engine{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0,
                                                  kSuffixAlphabet.size() - 1);
  std::string suffix;
  for (std::size_t i = 0; i < kSuffixLength; ++i) {
    suffix += kSuffixAlphabet[pick(engine)];
  }
  return suffix;
}

}  // namespace

std::string temporaryNameFor(const std::string& target) {
  const std::string name = nameOf(target);
  return target.substr(0, target.size() - name.size()) + "." + name + "." +
         randomSuffix();
}

bool isTemporaryNameOf(std::string_view name, std::string_view targetName) {
  const std::size_t prefix = targetName.size() + 2;
  if (name.size() != prefix + kSuffixLength || !name.starts_with('.') ||
      name.substr(1, targetName.size()) != targetName ||
      name[prefix - 1] != '.') {
    return false;
  }
  return name.substr(prefix).find_first_not_of(kSuffixAlphabet) ==
         std::string_view::npos;
}

}  // namespace vextrel
