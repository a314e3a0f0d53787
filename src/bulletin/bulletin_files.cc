#include "bulletin/bulletin_files.h"

#include <string_view>

#include "bulletin/bulletin_output.h"
#include "bulletin/web_page.h"
#include "platform/files.h"
#include "text/line_writer.h"
#include "text/text.h"

namespace vextrel {

namespace {

// Writes outputBase + `extension`, the bulletin in `palette`'s colours; the
// previous file of that name stays until the whole bulletin is written. A
// failure of the file is reported at `where`, so that each bulletin's
// failures have location codes of their own.
void writeBulletinFile(std::string_view extension, const BulletinData& data,
                       const Palette& palette, const DayTotals& totals,
                       const Where& where) {
  BulletinFile file(joinText(data.settings.outputBase, extension, where),
                    where);
  LineWriter out(file);
  BulletinBytes bytes(out);
  writeBulletin(bytes, data, palette, totals);
  out.flush();
  file.commit(where);
}

}  // namespace

void writePlainBulletin(const BulletinData& data, const DayTotals& totals) {
  writeBulletinFile(".BBS", data, Palette{}, totals, Where::current());
}

void writeColourBulletin(const BulletinData& data, const Palette& palette,
                         const DayTotals& totals) {
  writeBulletinFile(".ANS", data, palette, totals, Where::current());
}

void writeWebPage(std::string_view pagePath, const BulletinData& data,
                  const Palette& palette, const DayTotals& totals) {
  const Where where = Where::current();
  BulletinFile file(pagePath, BulletinFile::NewFileReaders::kEveryone, where);
  LineWriter out(file);
  WebPage page(out, data.boardName, data.logDate);
  writeBulletin(page, data, palette, totals);
  page.finish();
  out.flush();
  file.commit(where);
}

}  // namespace vextrel
