#include "bulletin/bulletin_files.h"

#include <optional>
#include <string>
#include <string_view>

#include "bulletin/bulletin_output.h"
#include "bulletin/web_page.h"
#include "platform/files.h"
#include "text/line_writer.h"
#include "text/text.h"

namespace vextrel {

namespace {

// Writes outputBase + `extension`, the bulletin in `palette`'s colours, to
// its temporary; the previous file of that name stays until `renewal` puts
// them all in place. A failure of the file is reported at `where`, so that
// each bulletin's failures have location codes of their own.
void writeBulletinFile(std::string_view extension, const BulletinData& data,
                       const Palette& palette, const DayTotals& totals,
                       Renewal& renewal, const Where& where) {
  BulletinFile& file = renewal.begin(
      joinText(data.settings.outputBase, extension, where), where);
  LineWriter out(file);
  BulletinBytes bytes(out);
  writeBulletin(bytes, data, palette, totals);
  out.flush();
  file.finish();
}

}  // namespace

void writePlainBulletin(const BulletinData& data, const DayTotals& totals,
                        Renewal& renewal) {
  writeBulletinFile(".BBS", data, Palette{}, totals, renewal, Where::current());
}

void writeColourBulletin(const BulletinData& data, const Palette& palette,
                         const DayTotals& totals, Renewal& renewal) {
  writeBulletinFile(".ANS", data, palette, totals, renewal, Where::current());
}

void writeWebPage(std::string_view pagePath, const BulletinData& data,
                  const Palette& palette, const DayTotals& totals,
                  Renewal& renewal) {
  const Where where = Where::current();
  BulletinFile& file =
      renewal.begin(pagePath, BulletinFile::NewFileReaders::kEveryone, where);
  LineWriter out(file);
  WebPage page(out, data.boardName, data.logDate);
  writeBulletin(page, data, palette, totals);
  page.finish();
  out.flush();
  file.finish();
}

void removeAbandonedTemporaries(std::string_view outputBase,
                                const std::optional<std::string>& pagePath) {
  for (const std::string_view extension : {".BBS", ".ANS"}) {
    removeAbandonedTemporariesOf(std::string(outputBase) +
                                 std::string(extension));
  }
  if (pagePath) removeAbandonedTemporariesOf(*pagePath);
}

}  // namespace vextrel
