// The checks of the fuzz targets: a property that does not hold is a crash,
// so that libFuzzer keeps the input that broke it.
#ifndef VEXTREL_FUZZ_REQUIRE_H_
#define VEXTREL_FUZZ_REQUIRE_H_

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace vextrel::fuzz {

// Aborts with `property` on standard error when `holds` is false.
inline void require(bool holds, std::string_view property) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %.*s\n",
               static_cast<int>(property.size()), property.data());
  std::abort();
}

}  // namespace vextrel::fuzz

#endif  // VEXTREL_FUZZ_REQUIRE_H_
