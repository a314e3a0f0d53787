// One of today's calls as the bulletins show it.
#ifndef VEXTREL_CALLS_CALL_RECORD_H_
#define VEXTREL_CALLS_CALL_RECORD_H_

#include <cstdint>

#include "text/text.h"

namespace vextrel {

// Texts are byte strings; numbers are single precision, counts whole.
struct CallRecord {
  Text name;             // caller name exactly as written before "logged on"
  Text logonTime;        // normally "HH:MM"
  Text logoffTime;       // empty while the call has no "logged off" line
  Text newUserFlag;      // " " or "N" (empty only in slot 0)
  Text dropFlag;         // " " or "D" (empty only in slot 0)
  Text city;             // from the user file
  float callsToday = 0;  // calls of today up to this one with this name
  float downloads = 0;
  float uploads = 0;
  float messages = 0;
  float newUsers = 0;
  float carrierDrops = 0;
  float minutesOnline = 0;  // logon to logoff, past midnight too
  float badPasswords = 0;
};

// True for a call that gets no row and counts no minutes: it never logged
// off, or it failed its password exactly three times.
bool isSkippedCall(const CallRecord& call);

// `count`, one of a call's counters, after `more` more lines that add 1 to
// it each, added at once: exactly what adding 1 that many times gives, as
// single precision holds every whole number up to 2^24 and 2^24 + 1 is 2^24
// again, so a counter stops there.
float addedToCount(float count, std::uint64_t more);

}  // namespace vextrel

#endif  // VEXTREL_CALLS_CALL_RECORD_H_
