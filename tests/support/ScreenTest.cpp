#include "support/ScreenTest.h"

#include "app/Program.h"
#include "picker/Country.h"

void ScreenTest::SetUp() {
    ConsoleReset();
    HeadlessReset();
    ResetCountrySettings();
}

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
