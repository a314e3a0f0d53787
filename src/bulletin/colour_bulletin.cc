/*
 * Writes the colour bulletin through a LineWriter into a BulletinFile, flushing the writer before
 * the commit so that the committed file holds every line.
 */
#include "bulletin/colour_bulletin.h"

#include "platform/files.h"
#include "text/line_writer.h"
#include "text/text.h"

namespace vextrel {

void writeColourBulletin(const BulletinData& data, const Palette& palette,
                         DayTotals& totals) {
  BulletinFile file(joinText(data.settings.outputBase, ".ANS"));
  LineWriter out(file);
  writeBulletin(out, data, palette, totals, SkippedCalls::kLeaveListedCalls);
  out.flush();
  file.commit();
}

}  // namespace vextrel
