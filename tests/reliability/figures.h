// The figures a reliability test reports, one greppable line per group, for
// scripts/reliability.sh to collect from the test output.
#ifndef VEXTREL_TESTS_RELIABILITY_FIGURES_H_
#define VEXTREL_TESTS_RELIABILITY_FIGURES_H_

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vextrel::testing {

using Figures = std::vector<std::pair<std::string, long>>;

// Prints "RELIABILITY <group> name=value ..." on a line of its own.
void printFigures(std::string_view group, const Figures& figures);

}  // namespace vextrel::testing

#endif  // VEXTREL_TESTS_RELIABILITY_FIGURES_H_
