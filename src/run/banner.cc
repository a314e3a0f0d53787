/*
 * Clears the screen, then writes the name and date on one line in two colours, the credit line
 * below them and a blank line.
 */
#include "run/banner.h"

#include <string>

namespace vextrel {

namespace {

constexpr int kLightCyan = 11;
constexpr int kBrightWhite = 15;
constexpr std::string_view kProgramName = "Vextrel v2.0";
constexpr std::size_t kNameWidth = 35;
constexpr std::string_view kReleaseDate = "Oct 23rd,1993";
constexpr std::string_view kCreditLine =
    "Today's callers, made into bulletins for your board";

}  // namespace

void showBanner(Console& console) {
  console.clearScreen();
  console.setForeground(kLightCyan);
  std::string name(kProgramName);
  // The 12 characters of the name are padded to 35, so the date starts in column 36; a name beyond
  // 35 would be cut.
  name.resize(kNameWidth, ' ');
  console.write(name);
  console.setForeground(kBrightWhite);
  console.write(kReleaseDate);
  console.lineEnd();
  console.write(kCreditLine);
  console.lineEnd();
  console.lineEnd();
}

}  // namespace vextrel
