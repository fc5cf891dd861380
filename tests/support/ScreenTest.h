#pragma once
// Screen tests: keys in, the 80 x 25 cells out.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ui/Console.h"
#include "backend/HeadlessConsole.h"

// Resets the console, the key queue and the country settings.
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override;
};

// Runs a screen procedure on the queued keys. True when it returned, false
// when it was still waiting for a key after the last one.
bool RunScreen(const std::function<void()>& screen);

// The characters of a row, columns x1..x2, as bytes of the PC character set.
std::string RowText(int y, int x1 = 1, int x2 = ScreenColumns);
// The text at (x, y) of the given length.
std::string TextAt(int x, int y, int length);
uint8_t AttrAt(int x, int y);
// Background x 16 + text colour, as the console stores it.
constexpr uint8_t Attr(int foreground, int background) {
    return static_cast<uint8_t>(((background & 7) << 4) | (foreground > 15 ? ((foreground & 15) | 0x80) : foreground));
}
// The whole screen as 25 lines of text, for failure messages.
std::string ScreenDump();

// On a terminal of 24 rows (HeadlessSetRows): what the screen shows wrongly
// on its spare row, "" when nothing: no spare row named, a cell that is
// neither blank nor a frame line, or the cursor.
std::string SpareRowFault();
// The 24 rows the terminal shows, for failure messages.
std::string ShownDump();
