// The fixture of the screen tests on the headless console, and the helpers
// that read its cells and rows.
#include "support/ScreenTest.h"

#include "app/Program.h"
#include "picker/Country.h"

void ScreenTest::SetUp() {
    ConsoleReset();
    HeadlessReset();
    ResetCountrySettings();
}

// Only KeyQueueExhausted becomes false; any other exception passes through to the test.
bool RunScreen(const std::function<void()>& screen) {
    try {
        screen();
        return true;
    } catch (const KeyQueueExhausted&) {
        return false;
    }
}

std::string RowText(int y, int x1, int x2) {
    std::string s;
    // Columns x1..x2 inclusive, one byte per cell from its Char; with x1 > x2 the result is empty.
    for (int x = x1; x <= x2; ++x) s.push_back(static_cast<char>(CellAt(x, y).Char));
    return s;
}

std::string TextAt(int x, int y, int length) { return RowText(y, x, x + length - 1); }

uint8_t AttrAt(int x, int y) { return CellAt(x, y).Attr; }

std::string ScreenDump() {
    std::string s;
    for (int y = 1; y <= ScreenRows; ++y) s += RowText(y) + "\n";
    return s;
}

namespace {
// Counts as blank: space, codes 0 and 255, and 0xB3..0xDA, the range the frame lines are drawn
// from.
bool IsBlankOrLine(uint8_t c) { return c == ' ' || c == 0 || c == 255 || (c >= 0xB3 && c <= 0xDA); }
} // namespace

std::string SpareRowFault() {
    const int spare = SpareRow();
    if (spare == 0) return "no spare row is named";
    for (int x = 1; x <= ScreenColumns; ++x)
        if (!IsBlankOrLine(CellAt(x, spare).Char))
            return "text on the spare row " + std::to_string(spare) + ": \"" + RowText(spare) + "\"";
    // A hidden cursor on the spare row is not reported.
    if (IsCursorVisible() && CursorRow() == spare)
        return "the cursor on the spare row " + std::to_string(spare) + ", column " + std::to_string(CursorColumn());
    return "";
}

std::string ShownDump() {
    std::string s;
    // Terminal rows 1..ScreenRows-1, each mapped to the console row it shows, so 25 console rows
    // give 24 lines.
    for (int row = 1; row < ScreenRows; ++row) s += RowText(ShownScreenRow(row)) + "\n";
    return s;
}
