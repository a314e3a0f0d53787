// Giving each of today's calls its caller's location from the user file. A
// record matches a call when the record's name, lower-cased, stands anywhere
// in the call's name, lower-cased; the last matching record in the file wins.
#ifndef VEXTREL_USERS_LOCATIONS_H_
#define VEXTREL_USERS_LOCATIONS_H_

#include <string_view>

#include "calls/call_table.h"

namespace vextrel {

// The caller who always shows kOverrideCity once any record is read.
inline constexpr std::string_view kOverrideName = "pell varrow";
inline constexpr std::string_view kOverrideCity = "Dunmerrow, Qx";

// Reads the first userRecordCount records of the user file in `userFileDir`
// and sets the city of the calls in slots 1 to callCount().
void fillLocations(std::string_view userFileDir, float userRecordCount,
                   CallTable& table);

}  // namespace vextrel

#endif  // VEXTREL_USERS_LOCATIONS_H_
