// The tools screen on a terminal of 24 rows: the byte view shows one row
// fewer (each half of a split too), pages by the rows it shows, and every
// move, Find and Compare keeps the cursor on a row the terminal shows.
#include "support/ToolsTest.h"

namespace {
// Whether the cursor's byte is in the view as it is drawn.
bool CursorInView(const ToolsView& v) {
    const int64_t d = int64_t(v.CursorOffset) - v.ViewTop;
    return d >= 0 && d % v.RowWidth < v.ColumnsShown && d / v.RowWidth < v.RowsShown;
}
} // namespace

class ShortTerminalToolsTest : public ToolsTest {
protected:
    std::vector<std::string> faults;

    // The view on 24 rows from the start of the test, checked at every wait
    // for a key: the spare row empty, the cursor in the view and on a shown row.
    void SetUp() override {
        ToolsTest::SetUp();
        HeadlessSetRows(24);
        tools = std::make_unique<ToolsSession>(*game, *table, cluster, 0);
        CheckAtEveryKeyWait([this] {
            std::string fault = ShownRows() < ScreenRows ? SpareRowFault() : ""; // a test may grow it to 25
            if (fault.empty() && !CursorInView(tools->View))
                fault = "the cursor at " + std::to_string(tools->View.CursorOffset) + " is outside the view from " +
                        std::to_string(tools->View.ViewTop);
            if (!fault.empty()) faults.push_back(fault + (faults.empty() ? "\n" + ShownDump() : ""));
        });
    }
    std::string Faults() const {
        std::string all;
        for (const std::string& f : faults) all += f + "\n";
        return all;
    }
};

TEST_F(ShortTerminalToolsTest, TheViewPagesByTheSixteenRowsItShows) {
    OpenSave(4000);
    const int width = tools->View.RowWidth;
    Push({Scan(ScanPgDn), Scan(ScanPgDn)}); // to the last row, then a page on
    ASSERT_TRUE(ToolsStillRunning());
    EXPECT_EQ(SpareRow(), MaxRowsShown + 1);
    EXPECT_EQ(tools->View.RowsShown, MaxRowsShown - 1);
    EXPECT_EQ(tools->View.ViewTop, 16 * width);
    EXPECT_EQ(tools->View.CursorOffset, 32 * width - 1);
    EXPECT_TRUE(Shows(1, 19, "\xC9")) << "the help window stays whole";

    Push({Scan(ScanPgDn), Scan(ScanPgDn), Scan(ScanPgUp), Scan(ScanDown), Scan(ScanEnd), Scan(ScanUp), Scan(ScanHome)});
    Push({{'G', 0}});
    Type("3999");
    Push({{'F', 0}, {KeyEsc, 0}});
    ASSERT_TRUE(RunTools());
    EXPECT_EQ(Faults(), "");
}

// Split, each half shows seven rows; Compare and the pages keep the cursor
// in the upper half's rows.
TEST_F(ShortTerminalToolsTest, TheSplitHalvesShowOneRowFewerAndCompareStaysInView) {
    FileBytes save(3000, 1), second(3000, 1);
    for (size_t offset : {5u, 400u, 1500u, 2999u}) second[offset] = 2;
    SplitOn(save, second);
    Push({Scan(ScanPgDn), Scan(ScanPgDn)});
    ASSERT_TRUE(ToolsStillRunning());
    EXPECT_EQ(tools->View.RowsShown, SplitRowsShown - 1);
    EXPECT_EQ(tools->View.ViewTop, 7 * tools->View.RowWidth);
    EXPECT_EQ(tools->View.CursorOffset, 14 * tools->View.RowWidth - 1);
    EXPECT_TRUE(Shows(1, 9, " ")) << "the second file's status line is on row 9:\n" << ShownDump();
    EXPECT_NE(RowText(9).find("SECOND.DAT"), std::string::npos) << ShownDump();

    Push({Scan(ScanHome), {'C', 0}, {'C', 0}, {'C', 0}, {'C', 0}, Scan(ScanPgUp), {'U', 0}, Scan(ScanPgDn)});
    ASSERT_TRUE(RunTools());
    EXPECT_EQ(Faults(), "");
    EXPECT_EQ(tools->View.RowsShown, MaxRowsShown - 1) << "unsplit on 24 rows";
}

// The inspector follows the cursor over the sixteen rows; a picked reading
// that runs on past the last of them marks no byte on the row left out.
TEST_F(ShortTerminalToolsTest, TheInspectorFollowsTheRowsShown) {
    OpenSave(4000); // each byte is its offset's low byte
    PushKey('I');
    for (int i = 0; i < 24; ++i) PushKey(KeyTab); // the signed 64-bit reading: 8 bytes
    Push({Scan(ScanPgDn)});
    ASSERT_TRUE(ToolsStillRunning());
    EXPECT_EQ(tools->View.CursorOffset, 16 * 12 - 1);
    EXPECT_TRUE(Shows(17, 20, "191 ")) << ShownDump();
    EXPECT_TRUE(Shows(56, 19, "\xB5 Value Inspector \xC6"));
    Push({{KeyEsc, 0}, Scan(ScanDown), Scan(ScanPgDn)});
    ASSERT_TRUE(RunTools());
    EXPECT_EQ(Faults(), "");
}

// 24 -> 25 -> 24 rows while an offset is typed for Goto: the view follows
// each change at once, under the open field, and what was typed stays.
TEST_F(ShortTerminalToolsTest, ResizesWhileGotoIsTypedAreFollowedAtOnce) {
    OpenSave(4000);
    Push({{'G', 0}, {'1', 0}});
    PushNoKeyInTime([] { HeadlessSetRows(25); });
    PushKey('2');
    ASSERT_TRUE(ToolsStillRunning());
    EXPECT_EQ(SpareRow(), 0) << "laid out for 25 rows at once";
    EXPECT_EQ(tools->View.RowsShown, MaxRowsShown);
    EXPECT_NE(RowText(MaxRowsShown + 1, 1, 78).find_first_not_of(' '), std::string::npos)
        << "the view's seventeenth row\n" << ScreenDump();
    EXPECT_TRUE(Shows(34, 19, "\xB5 Goto Offset \xC6")) << ScreenDump();
    EXPECT_TRUE(Shows(3, 23, "12")) << ScreenDump();

    HeadlessReset();
    HeadlessSetRows(25);
    tools->View.CursorOffset = 0;
    Push({{'G', 0}, {'1', 0}});
    PushNoKeyInTime([] { HeadlessSetRows(24); });
    PushKey('2');
    PushNoKeyInTime([] { HeadlessSetRows(25); });
    PushNoKeyInTime([] { HeadlessSetRows(24); });
    PushKey('0');
    PushKey(KeyEnter);
    ASSERT_TRUE(ToolsStillRunning());
    EXPECT_EQ(SpareRow(), MaxRowsShown + 1);
    EXPECT_EQ(tools->View.RowsShown, MaxRowsShown - 1);
    EXPECT_EQ(tools->View.CursorOffset, 120) << "the offset typed across the changes";
    EXPECT_EQ(Faults(), "");
}
