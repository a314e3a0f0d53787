// Giving each of today's calls its caller's location from the user file. A
// record matches a call when the record's name, lower-cased, stands anywhere
// in the call's name, lower-cased; the last matching record in the file wins.
#ifndef VEXTREL_USERS_LOCATIONS_H_
#define VEXTREL_USERS_LOCATIONS_H_

#include <memory>
#include <string_view>

#include "calls/call_table.h"
#include "users/record_index.h"

namespace vextrel {

// The caller who always shows kOverrideCity once any record is read.
inline constexpr std::string_view kOverrideName = "pell varrow";
inline constexpr std::string_view kOverrideCity = "Dunmerrow, Qx";

// Reads the first userRecordCount records of the user file in `userFileDir`
// and sets the city of the calls in slots 1 to callCount().
void fillLocations(std::string_view userFileDir, float userRecordCount,
                   CallTable& table);

// The records that fillLocations reads, read on a thread of their own
// while the run does other work, such as reading a large caller log ahead
// on threads that leave processors idle for a while. Everything the thread
// needs is made before it starts, so that it asks for no memory. Whatever
// stops it (a failure to open or read the file, no memory, a host that
// starts no thread) leaves the records unread, and the location pass then
// reads the file in its turn, as without it, so that the run ends as it
// would have: the same bulletins or the same failure.
class RecordsAhead {
 public:
  // Nothing is read before start().
  RecordsAhead(std::string_view userFileDir, float userRecordCount);
  // Stops the thread, if any, and waits for it.
  ~RecordsAhead();
  RecordsAhead(const RecordsAhead&) = delete;
  RecordsAhead& operator=(const RecordsAhead&) = delete;

  // Starts reading the records on a thread, when the file opens and the
  // host starts one; once at most.
  void start();

  // Waits for the thread, if any: the index of every record to read when
  // it read them all, else null.
  const RecordIndex* finish();

 private:
  // What the thread works with.
  struct Work;
  std::unique_ptr<Work> work_;
};

// fillLocations with the records that `ahead` read, when it read them all;
// else as fillLocations.
void fillLocations(std::string_view userFileDir, float userRecordCount,
                   CallTable& table, RecordsAhead& ahead);

}  // namespace vextrel

#endif  // VEXTREL_USERS_LOCATIONS_H_
