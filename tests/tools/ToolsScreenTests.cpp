// The tools screen's loop: Esc, the keys that only redraw, the cursor keys,
// and a command refused at once.
#include "support/ToolsTest.h"

class ToolsScreenTest : public ToolsTest {};

TEST_F(ToolsScreenTest, EscLeavesWithTheKeyUsedUp) {
    OpenSave(100);
    PushKey(KeyEsc);
    PushKey('x'); // must stay unread
    ASSERT_TRUE(RunScreen([&] { ToolsScreen(*tools); }));
    EXPECT_EQ(QueuedKeys(), 1);
    EXPECT_TRUE(Shows(29, 19, "\xB5 Tools Help Window \xC6"));
}

// Esc in any dialog, or a key that ends an error box, must come back to the
// tools screen, which is then still waiting for a key.
TEST_F(ToolsScreenTest, EscInsideADialogNeverLeavesTheToolsScreen) {
    const struct {
        const char* what;
        std::vector<Key> keys;
    } cases[] = {
        {"Find, at the question", {{'f', 0}, {KeyEsc, 0}}},
        {"Find, in the value field", {{'F', 0}, {'t', 0}, {KeyEsc, 0}}},
        {"Find, in a group field", {{'F', 0}, {'g', 0}, {'1', 0}, {KeyEnter, 0}, {KeyEsc, 0}}},
        {"Make a new variable, name", {{'m', 0}, {KeyEsc, 0}}},
        {"Make a new variable, type", {{'M', 0}, {KeyEnter, 0}, {KeyEnter, 0}, {KeyEsc, 0}}},
        {"Cluster, quantity", {Scan(ScanIns), {KeyEsc, 0}}},
        {"Display width", {{'d', 0}, {KeyEsc, 0}}},
        {"Display width refused, the box closed with Esc", {{'D', 0}, {'1', 0}, {KeyEnter, 0}, {KeyEsc, 0}}},
        {"Goto offset", {{'g', 0}, {KeyEsc, 0}}},
        {"Alter a byte", {{'a', 0}, {KeyEsc, 0}}},
        {"Find's message closed with Esc", {{'f', 0}, {'t', 0}, {'Q', 0}, {'Q', 0}, {KeyEnter, 0}, {KeyEsc, 0}}},
    };
    for (const auto& c : cases) {
        SetUpToolsAgain();
        OpenSave(100);
        for (Key k : c.keys) Push({k});
        EXPECT_TRUE(ToolsStillRunning()) << c.what;
        EXPECT_TRUE(Shows(29, 19, "\xB5 Tools Help Window \xC6")) << c.what << "\n" << ScreenDump();
    }
}

TEST_F(ToolsScreenTest, CursorKeysMoveTheCursorOnScreen) {
    OpenSave(335);
    tools->View.RowWidth = 20;
    Push({Scan(ScanPgDn), Scan(ScanPgDn)});
    ASSERT_TRUE(ToolsStillRunning());
    EXPECT_EQ(tools->View.ViewTop, 3);
    EXPECT_EQ(tools->View.CursorOffset, 334);
    EXPECT_TRUE(Shows(34, 1, "OFFSET=334"));
    EXPECT_TRUE(Shows(1, 18, "     323\xCD\x10"));
    EXPECT_EQ(AttrAt(13 + 4 * 11, 18), Attr(LightGrey + Blinking, Magenta));
}

TEST_F(ToolsScreenTest, OtherKeysOnlyRedraw) {
    OpenSave(100);
    tools->View.CursorOffset = 5;
    Push({{'x', 0}, {'u', 0}, {'C', 0}, {'7', 0}, Scan(0x3B)});
    ASSERT_TRUE(RunTools());
    EXPECT_EQ(tools->View.CursorOffset, 5);
    EXPECT_FALSE(game->SplitScreen);
}

TEST_F(ToolsScreenTest, MakeWithAThousandVariablesIsRefusedAtOnce) {
    OpenSave(100);
    for (int i = 0; i < MaxVariables; ++i) AddVariable("V", i % 100, UnsignedByte);
    Push({{'m', 0}});
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_TRUE(Shows(12, 21, "Too many variables.  There may be up to 1000 variables."));
    EXPECT_TRUE(Shows(13, 22, "There are already 1000 variables.  Operation aborted."));
    PushKey(KeyEnter);
    ASSERT_TRUE(RunTools());
    EXPECT_EQ(table->VariableCount, MaxVariables);
    EXPECT_FALSE(ModuleFileExists());
}

namespace {
// Every cell of the screen, its code and its attribute.
std::string CellsNow() {
    std::string cells;
    for (int y = 1; y <= ScreenRows; ++y)
        for (int x = 1; x <= ScreenColumns; ++x) {
            cells += static_cast<char>(CellAt(x, y).Char);
            cells += static_cast<char>(CellAt(x, y).Attr);
        }
    return cells;
}
} // namespace

// A key that cannot move the cursor, or is no command, leaves the screen as
// it was drawn, the cursor cell blinking; a key that moves the cursor
// within the view moves it on screen although the view stays.
TEST_F(ToolsScreenTest, AKeyThatChangesNothingLeavesTheScreenAsItWas) {
    const struct {
        const char* What;
        int32_t Cursor;
        std::vector<Key> Keys;
        int32_t CursorAfter;
    } cases[] = {
        {"Home on offset 0", 0, {Scan(ScanHome)}, 0},
        {"Left on offset 0", 0, {Scan(ScanLeft)}, 0},
        {"PgUp on offset 0", 0, {Scan(ScanPgUp)}, 0},
        {"End on the last byte", 99, {Scan(ScanEnd)}, 99},
        {"Right on the last byte", 99, {Scan(ScanRight)}, 99},
        {"a key that is no command", 5, {{'x', 0}}, 5},
        {"Right within the view", 5, {Scan(ScanRight)}, 6},
        {"Left within the view, after a key that changed nothing", 5, {{'x', 0}, Scan(ScanLeft)}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        SetUpToolsAgain();
        OpenSave(100);
        tools->View.CursorOffset = c.Cursor;
        ASSERT_TRUE(ToolsStillRunning());
        const std::string before = CellsNow();
        for (Key k : c.Keys) Push({k});
        ASSERT_TRUE(ToolsStillRunning());
        EXPECT_EQ(tools->View.CursorOffset, c.CursorAfter);
        if (c.CursorAfter == c.Cursor) {
            EXPECT_EQ(CellsNow(), before) << ScreenDump();
        }
        const int d = c.CursorAfter - tools->View.ViewTop;
        const int x = 13 + 4 * (d % tools->View.RowWidth), y = 2 + d / tools->View.RowWidth;
        EXPECT_EQ(AttrAt(x, y), Attr(LightGrey + Blinking, Magenta));
        EXPECT_TRUE(Shows(34, 1, "OFFSET=" + std::to_string(c.CursorAfter) + " "));
    }
}
