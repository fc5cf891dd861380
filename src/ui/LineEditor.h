#pragma once
// The one small editor every typed text goes through: a field drawn white on
// red, overwrite mode only, ended with Enter or Esc.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Edits a field of width cells at (x, y) offering initial. Returns nothing
// after Esc; else the field without trailing blanks when anything was typed,
// or the empty text when Enter came first (the old value stands). The
// current colours are the same on return as on entry.
std::optional<std::string> EditLine(int x, int y, int width, std::string_view initial);
void DrawInputField(std::string_view text);

// A number field: a field of EditLine whose text is converted as typed
// numbers are (decimal, or "$" and hexadecimal digits).
struct NumberEntry {
    enum Ending { Cancelled, Empty, Typed, NotANumber };
    Ending How;
    int32_t Value; // the number typed; 0 unless How is Typed
};
NumberEntry EditNumber(int x, int y, int width, std::string_view initial);
