/*
 * Writes the shared layout with an empty Palette, so no colour sequences appear, and lowers the
 * listed calls in the caller's totals.
 */
#include "bulletin/plain_bulletin.h"

#include "platform/files.h"
#include "text/line_writer.h"
#include "text/text.h"

namespace vextrel {

void writePlainBulletin(const BulletinData& data, DayTotals& totals) {
  BulletinFile file(joinText(data.settings.outputBase, ".BBS"));
  LineWriter out(file);
  writeBulletin(out, data, Palette{}, totals, SkippedCalls::kLowerListedCalls);
  // Text the writer still holds must reach the file before it is committed.
  out.flush();
  file.commit();
}

}  // namespace vextrel
