// Which of today's calls a bulletin lists. A count-down i from listStart in
// steps of 1, as long as i >= 0, visits the call in slot roundHalfEven(
// callCount - i) at each step: the last lastCallers calls, oldest first, or
// all of them for "0". A skipped call that the listing visits gets no row.
#ifndef VEXTREL_BULLETIN_LISTING_H_
#define VEXTREL_BULLETIN_LISTING_H_

#include <cstddef>
#include <string_view>

#include "calls/call_table.h"

namespace vextrel {

// Where the count-down that picks the listed calls of `callCount` starts.
float listStart(std::string_view lastCallers, float callCount);

// The slots the count-down visits, by its steps in whole numbers.
class Listing {
 public:
  // The listing of `callCount` calls for `lastCallers`.
  Listing(std::string_view lastCallers, std::size_t callCount);

  // How many steps the count-down takes.
  std::size_t steps() const { return steps_; }

  // The slot visited at `step`, 0 to steps() - 1. With a whole listStart the
  // slots follow each other; one that ends in a half visits each even slot
  // twice and the odd ones not at all.
  std::size_t slot(std::size_t step) const;

 private:
  float callCount_ = 0;
  float start_ = 0;  // listStart
  std::size_t steps_ = 0;
};

// The number of calls both bulletins print: callCount, less one for each
// visit of the listing to a skipped call.
float listedCallCount(const Listing& listing, const CallTable& table);

}  // namespace vextrel

#endif  // VEXTREL_BULLETIN_LISTING_H_
