/*
 * Joins a group's figures, in the caller's order, into one line of output.
 */
#include "reliability/figures.h"

#include <iostream>

namespace vextrel::testing {

void printFigures(std::string_view group, const Figures& figures) {
  std::string line = "RELIABILITY " + std::string(group);
  for (const auto& [name, value] : figures) {
    line += " " + name + "=" + std::to_string(value);
  }
  // Flushed at once, so a later crash cannot lose it.
  std::cout << line << std::endl;
}

}  // namespace vextrel::testing
