#pragma once
// The PC character set (code page 437) as a terminal shows it: every code
// 0..255 has a glyph, and none of them is a control character, so no byte of
// a file or a record can ever act on the terminal.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The glyph in Unicode: Unicode's own mapping of code page 437 for 128..254,
// the familiar symbols (smiley, card suits, arrows ...) for 1..31 and the
// house for 127; 0 and 255 are blanks.
char32_t Cp437ToUnicode(uint8_t code);

// The code whose glyph is ch, for characters typed on a keyboard; 0 when the
// character set has no such glyph.
uint8_t UnicodeToCp437(char32_t ch);

// Without Unicode output: the letter of the VT100 alternate character set
// that draws the glyph ('l' upper left corner, 'q' horizontal line ...), or 0
// when it has none. Double lines become single lines.
char Cp437ToAcsLetter(uint8_t code);

// Without Unicode output: a printable ASCII stand-in (32..126) for any code.
char Cp437ToAscii(uint8_t code);

// One character appended as UTF-8.
void AppendUtf8(std::string& out, char32_t ch);
// A text of the character set as UTF-8, each code as its glyph (0 and 255 as
// the blanks they show as), for output that leaves the program as text.
std::string Cp437ToUtf8(std::string_view codes);
// UTF-8 back to the character set: nothing when the text is not valid UTF-8
// or holds a character the set has no glyph for.
std::optional<std::string> Utf8ToCp437(std::string_view utf8);
