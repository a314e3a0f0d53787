// Where the layout sends a bulletin: the bytes of its texts, the colour
// sequences of its palette and its line ends, each by a call of its own, so
// that an output which reads the colours (the web page) never takes a
// caller's bytes for one.
#ifndef VEXTREL_BULLETIN_BULLETIN_OUTPUT_H_
#define VEXTREL_BULLETIN_BULLETIN_OUTPUT_H_

#include <string_view>

#include "text/line_writer.h"

namespace vextrel {

class BulletinOutput {
 public:
  virtual ~BulletinOutput() = default;

  // Appends `text`, code page 437 bytes shown as they are.
  virtual void writeText(std::string_view text) = 0;

  // Appends `sequence`, one member of the bulletin's palette: an SGR
  // sequence, or empty for the plain bulletin.
  virtual void writeColour(std::string_view sequence) = 0;

  // Appends `text`, then ends the line.
  virtual void writeLine(std::string_view text) = 0;

  // Hands every byte written so far to the file, so that a fault of the
  // file comes before one that the layout raises next.
  virtual void flush() = 0;
};

// A bulletin file's bytes: texts and colours as they are, lines ended by
// CR LF.
class BulletinBytes : public BulletinOutput {
 public:
  explicit BulletinBytes(LineWriter& out) : out_(out) {}
  void writeText(std::string_view text) override { out_.writeText(text); }
  void writeColour(std::string_view sequence) override {
    out_.writeText(sequence);
  }
  void writeLine(std::string_view text) override { out_.writeLine(text); }
  void flush() override { out_.flush(); }

 private:
  LineWriter& out_;
};

}  // namespace vextrel

#endif  // VEXTREL_BULLETIN_BULLETIN_OUTPUT_H_
