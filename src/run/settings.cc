#include "run/settings.h"

#include <cmath>
#include <limits>

#include "platform/files.h"
#include "text/number_parse.h"

namespace vextrel {

namespace {

// The nearest single-precision value of `value`, infinite beyond the range.
float toSingle(double value) {
  // 1E39 is finite as a double but beyond the largest float, where a plain cast is undefined; it
  // becomes infinity of the same sign.
  if (std::isfinite(value) &&
      std::fabs(value) > std::numeric_limits<float>::max()) {
    return std::copysign(std::numeric_limits<float>::infinity(),
                         static_cast<float>(std::signbit(value) ? -1 : 1));
  }
  return static_cast<float>(value);
}

}  // namespace

Settings readSettings(SettingsReading& reading) {
  ReadOnlyFile file(kSettingsFileName);
  LineReader reader(file);
  return readSettingsFrom(reader, reading);
}

Settings readSettingsFrom(LineReader& file) {
  SettingsReading reading;
  return readSettingsFrom(file, reading);
}

Settings readSettingsFrom(LineReader& file, SettingsReading& reading) {
  Settings settings;
  for (Text* field :
       {&settings.settingsLine1, &settings.settingsLine2, &settings.userFileDir,
        &settings.logFileDir, &settings.outputBase, &settings.headerLine,
        &settings.footerLine, &settings.maxCallsLine, &settings.lastCallers}) {
    *field = Text(file.readLine());
    // Counted after the read returns, so a line that fails is not included.
    reading.linesRead += 1;
    reading.lineFeedSeen =
        reading.lineFeedSeen || field->find('\n') != Text::npos;
  }
  return settings;
}

float maxCalls(const Settings& settings, const Where& where) {
  return toSingle(parseNumber(settings.maxCallsLine, where));
}

}  // namespace vextrel
