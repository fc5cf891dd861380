// The text console: writing, wrapping and scrolling in the window, control
// codes, colours, numbers and keys.
#include "support/ScreenTest.h"
#include "ui/ScreenKit.h"

class ConsoleTest : public ScreenTest {};

TEST_F(ConsoleTest, WritingWrapsAtTheWindowEdgeAndScrollsPastTheBottomRightCell) {
    SetWindow(10, 5, 12, 6); // 3 columns, 2 rows
    WriteText("abcdef");      // fills the window; passing the last cell scrolls
    EXPECT_EQ(TextAt(10, 5, 3), "def");
    EXPECT_EQ(TextAt(10, 6, 3), "   ");
    EXPECT_EQ(WhereX(), 1);
    EXPECT_EQ(WhereY(), 2);
    EXPECT_EQ(TextAt(9, 5, 1), " ") << "nothing outside the window changes";
}

TEST_F(ConsoleTest, ControlCodesAreActedOnNotShown) {
    GotoXY(5, 3);
    WriteText("ab\x08" "c");
    EXPECT_EQ(TextAt(5, 3, 3), "ac ");
    WriteChar(13);
    EXPECT_EQ(CursorColumn(), 1);
    WriteChar(10);
    EXPECT_EQ(CursorRow(), 4);
    EXPECT_EQ(CursorColumn(), 1);
    WriteChar(7);
    EXPECT_EQ(TextAt(1, 4, 1), " ");
    GotoXY(1, 25);
    WriteChar(10); // a line feed on the last row scrolls
    EXPECT_EQ(TextAt(5, 2, 2), "ac");
}

TEST_F(ConsoleTest, OtherCodesShowTheirGlyph) {
    GotoXY(1, 1);
    for (int c = 0; c < 256; ++c)
        if (c != 7 && c != 8 && c != 10 && c != 13) WriteChar(static_cast<uint8_t>(c));
    EXPECT_EQ(CellAt(1, 1).Char, 0);
    EXPECT_EQ(CellAt(80, 1).Char, 83); // 84 codes minus the four acted on
}

TEST_F(ConsoleTest, WindowsOffTheScreenOrInvertedAreIgnored) {
    SetWindow(5, 5, 10, 10);
    for (auto [x1, y1, x2, y2] : {std::tuple{0, 1, 10, 10}, {1, 1, 81, 10}, {10, 1, 5, 10}, {1, 10, 5, 9}}) {
        SetWindow(x1, y1, x2, y2);
        GotoXY(6, 6);
        EXPECT_EQ(CursorColumn(), 10) << x1 << "," << y1 << "," << x2 << "," << y2;
        EXPECT_EQ(CursorRow(), 10);
    }
    GotoXY(7, 1); // outside the 6-column window: ignored
    EXPECT_EQ(CursorColumn(), 10);
}

TEST_F(ConsoleTest, ColoursFormOneAttributeByte) {
    SetTextBackground(Blue);
    SetTextColor(Yellow);
    EXPECT_EQ(GetTextAttr(), 0x1E);
    SetTextColor(White + Blinking);
    EXPECT_EQ(GetTextAttr(), 0x9F);
    SetTextBackground(Red);
    EXPECT_EQ(GetTextAttr(), 0xCF);
    ClearWindow();
    EXPECT_EQ(AttrAt(80, 25), 0xCF);
}

TEST_F(ConsoleTest, NumbersAreRightAligned) {
    GotoXY(1, 1);
    WriteNumber(42, 4);
    WriteNumber(-7, 0);
    WriteNumber(123456, 3);
    EXPECT_EQ(TextAt(1, 1, 12), "  42-7123456");
}

TEST_F(ConsoleTest, KeysArriveWholeExtendedOnesAsCharacterZeroAndScanCode) {
    PushScan(ScanUp);
    PushKey('a');
    PushKey(KeyEsc);
    KeyEvent key = ReadKeyEvent();
    EXPECT_EQ(key.Char, 0);
    EXPECT_EQ(key.Scan, 0x48);
    key = ReadKeyEvent();
    EXPECT_EQ(key.Char, 97);
    EXPECT_EQ(key.Scan, 0);
    key = ReadKeyEvent();
    EXPECT_EQ(key.Char, 27);
    EXPECT_EQ(key.Scan, 0);
    EXPECT_FALSE(RunScreen([] { ReadKeyEvent(); })) << "an empty queue ends the script";
}

TEST_F(ConsoleTest, OnlyKeysMarkedWaitingStopAScan) {
    PushKey('x');
    EXPECT_FALSE(KeyWaiting());
    HeadlessReset();
    PushWaitingKey('x');
    EXPECT_TRUE(KeyWaiting());
}

// The wait that looks at something while no key comes: the caller's check
// runs once for each wait that timed out, and ends the wait when it finds
// something or when the terminal's rows changed meanwhile.
TEST_F(ConsoleTest, AWaitThatChecksEndsOnAKeyAFindingOrAChangeOfRows) {
    struct Case {
        const char* Name;
        int Timeouts;      // waits that end with no key before the key 'k'
        int FindsOnCheck;  // the check that finds something (1-based), 0: none does
        int RowsMeanwhile; // the rows shown after the first timeout, 0: unchanged
        bool ReturnsKey;
        int Checks;
    };
    const Case cases[] = {
        {"a key at once is not checked", 0, 0, 0, true, 0},
        {"each timeout is checked, then the key", 3, 0, 0, true, 3},
        {"a finding ends the wait", 3, 2, 0, false, 2},
        {"a change of rows ends the wait", 3, 0, 24, false, 1},
    };
    for (const Case& c : cases) {
        HeadlessReset();
        for (int i = 0; i < c.Timeouts; ++i)
            PushNoKeyInTime(i == 0 && c.RowsMeanwhile ? std::function<void()>([&c] { HeadlessSetRows(c.RowsMeanwhile); })
                                                       : std::function<void()>());
        PushKey('k');
        int checks = 0;
        const KeyEvent key = ReadKeyEventChecking(100, [&] { return ++checks == c.FindsOnCheck; });
        EXPECT_EQ(key.Char, c.ReturnsKey ? 'k' : 0) << c.Name;
        EXPECT_EQ(key.Scan, 0) << c.Name;
        EXPECT_EQ(checks, c.Checks) << c.Name;
    }
}
