#pragma once
// Texts of the PC character set as every layer handles them: case changes,
// padding, word wrapping, and whole numbers typed by the user. Case is changed for the
// letters a to z and A to Z only, whatever the locale says.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

std::string UpperCaseText(std::string_view text);
std::string LowerCaseText(std::string_view text);
// The text with blanks after it up to width; a longer text whole.
std::string PadRight(std::string_view text, int width);
// The text padded with blanks or cut to exactly width characters.
std::string FitText(std::string_view text, int width);
// The text whole when it fits width, else "..." and its last width - 3
// characters: a path keeps its file name in sight.
std::string TailFitted(std::string_view text, int width);
// The text without the blanks at its end.
std::string TrimRight(std::string_view text);
// The number in decimal, blanks before it up to width; a wider number in full.
std::string RightAligned(long long n, int width);

// The character set's non-breaking space: it joins two words that must stay
// on one row, and is shown as a blank.
constexpr char NonBreakingSpace = '\xFF';
// The text broken into rows of at most width characters: each row takes as
// many words as fit, with the blanks between them as they stand; blanks at
// either end of a row are dropped. A line break ('\n') ends a row where it
// stands, so a second one in a row leaves an empty row. A word wider than
// width stands whole on a row of its own. An empty text has no rows.
std::vector<std::string> WrapWords(std::string_view text, int width);

// A typed number: leading blanks, an optional sign, then decimal digits
// (magnitude at most 2147483647) or "$" and hexadecimal digits (at most 32
// significant bits, taken as a signed number: $FFFFFFFF is -1).
struct ConvertedNumber {
    int32_t Value;      // 0 when the conversion failed
    int ConversionCode; // 0, or the 1-based position where the text stopped being a number
    bool Ok() const { return ConversionCode == 0; }
};
ConvertedNumber TextToNumber(std::string_view text);

// A text from outside (a TERM value, a path) made safe to print: control
// bytes and bytes above 126 become \xNN, so no escape sequence reaches the
// terminal through a message.
std::string PrintableText(std::string_view text);
