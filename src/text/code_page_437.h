// Texts in code page 437 shown as UTF-8, and UTF-8 taken into code page 437,
// both through the one table of base/code_page_437_table.h. The system's own
// texts stay code page 437; these are for what a person reads on a UTF-8
// terminal or page, and for a UTF-8 value given to the system.
#ifndef VEXTREL_TEXT_CODE_PAGE_437_H_
#define VEXTREL_TEXT_CODE_PAGE_437_H_

#include <string>
#include <string_view>

#include "text/text.h"

namespace vextrel {

// The Unicode character byte `byte` of code page 437 shows (0x01 is U+263A).
char32_t codePage437Character(unsigned char byte);

// `text`, code page 437, in UTF-8: every byte as the character the PC shows,
// controls as their glyphs, so nothing is lost and nothing acts on a terminal.
std::string utf8FromCodePage437(std::string_view text);

// `text`, UTF-8, in code page 437: ASCII as it stands, every other character
// as its byte, "?" for each the code page lacks and for each byte of `text`
// that is not part of a well-formed UTF-8 sequence.
Text codePage437FromUtf8(std::string_view text);

// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or
// characters above U+10FFFF) holding at least one character beyond ASCII:
// a text a UTF-8 host wrote, as against one already in a code page.
bool isUtf8BeyondAscii(std::string_view text);

}  // namespace vextrel

#endif  // VEXTREL_TEXT_CODE_PAGE_437_H_
