// Which of today's calls a bulletin lists, settled once from line 9 of the
// settings, lastCallers. A count-down i from the start in steps of 1, as long
// as i >= 0, visits the call in slot roundHalfEven(callCount - i) at each
// step: the last lastCallers calls, oldest first, or all of them for "0". A
// skipped call that the listing visits gets no row.
#ifndef VEXTREL_BULLETIN_LISTING_H_
#define VEXTREL_BULLETIN_LISTING_H_

#include <cstddef>
#include <string_view>

#include "base/where.h"
#include "calls/call_table.h"
#include "text/text.h"

namespace vextrel {

class Listing {
 public:
  // lastCallers read once for `callCount` calls: compared with "0" and, when
  // it is not, parsed. A count that does not parse ("Overflow", "Type
  // mismatch") is kept, not raised: a run stops for it only where a bulletin
  // first needs the count, in steps(), so that the faults of the steps before
  // (opening the bulletin, writing its first lines) come first.
  Listing(std::string_view lastCallers, std::size_t callCount);

  // The setting as written, which the last-N title shows.
  const Text& lastCallers() const { return lastCallers_; }

  // True when lastCallers is exactly "0": every call is listed.
  bool listsAllCalls() const { return allCalls_; }

  // True when lastCallers did not parse and steps() ends the run.
  bool failsAtCount() const { return !failure_.empty(); }

  // How many steps the count-down takes. Ends the run, at `where`, when
  // lastCallers did not parse.
  std::size_t steps(const Where& where = Where::current()) const;

  // The slot visited at `step`, 0 to steps() - 1. With a whole start the
  // slots follow each other; one that ends in a half visits each even slot
  // twice and the odd ones not at all.
  std::size_t slot(std::size_t step) const;

  // callCount less one for each visit to a skipped call of `table`: the
  // number both bulletins print. A count that did not parse visits nothing.
  float listedCalls(const CallTable& table) const;

  // The count-down's first i: callCount - 1 for all calls or a count above
  // callCount, else the count - 1; -1 for a count that did not parse. Shown
  // by tests beside the steps that follow from it.
  float start() const { return start_; }

 private:
  Text lastCallers_;
  bool allCalls_ = false;
  std::string_view failure_;  // the message steps() ends the run with
  float callCount_ = 0;
  float start_ = -1;
  std::size_t steps_ = 0;
};

}  // namespace vextrel

#endif  // VEXTREL_BULLETIN_LISTING_H_
