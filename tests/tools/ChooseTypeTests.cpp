// The type chooser: where it opens, its position mark, its entries, and
// what it returns.
#include "tools/ChooseType.h"
#include "support/ScreenTest.h"
#include "ui/ScreenKit.h"

namespace {
// A chooser by its entries, 1-based as the type list numbers them.
ListCursor Chooser(int top, int selected, int rows) { return {top - 1, selected - 1, rows, TypeEntries}; }
} // namespace

// The entry is code + 5, so codes -4..20 fill entries 1..25, and any other code opens on entry 5,
// code 0. The top row puts the selection mid-view at selected minus rows / 2, clamped to the list.
// With 10 rows on code 7 that gives entry 12 and top 12 - 5 = 7.
TEST(TypeChooser, OpensWithTheInitialCodeInView) {
    struct Case {
        int rows, code;
        int top, selected;
    };
    const Case cases[] = {
        {10, 20, 16, 25}, {10, -4, 1, 1}, {10, 7, 7, 12}, {10, 0, 1, 5},
        {10, 21, 1, 5},   {10, -5, 1, 5}, // no such code: entry 5, code 0
        {4, -1, 2, 4},    {4, 20, 22, 25}, {4, 1, 4, 6}, {30, 5, 1, 10},
    };
    for (const auto& c : cases) {
        const ListCursor chooser = OpenTypeChooser(c.rows, c.code);
        EXPECT_EQ(chooser.Top + 1, c.top) << c.rows << " rows on " << c.code;
        EXPECT_EQ(chooser.Sel + 1, c.selected) << c.rows << " rows on " << c.code;
        // A chooser given more rows than the list has shows fewer rows than that, as the 30-row
        // case does.
        EXPECT_LE(chooser.Top + chooser.Shown, TypeEntries);
    }
}

// The mark row is (rows - 1) * 100 div (2500 div selected) and does not depend on the top. With 10
// rows on entry 24, 2500 div 24 = 104 and 900 div 104 = 8, one row above the bottom.
TEST(TypeChooser, PositionMarkFollowsTheSelection) {
    struct Case {
        int rows, selected, row;
    };
    for (const auto& c : {Case{10, 1, 0}, {10, 13, 4}, {10, 25, 9}, {4, 1, 0}, {4, 25, 3}, {10, 24, 8}}) {
        const ListCursor chooser = Chooser(1, c.selected, c.rows);
        EXPECT_EQ(PositionMarkRow(chooser), c.row) << c.rows << " rows, entry " << c.selected;
    }
}

TEST(TypeChooser, EntryTexts) {
    EXPECT_EQ(TypeEntryText(1), " 4-byte  +/- 2,147,483,648 ");
    EXPECT_EQ(TypeEntryText(6), "  1 letter                 ");
    EXPECT_EQ(TypeEntryText(7), "  2 letters                ");
    EXPECT_EQ(TypeEntryText(15), " 10 letters                ");
    for (int e = 1; e <= TypeEntries; ++e) EXPECT_EQ(TypeEntryText(e).size(), 27u) << e;
}

class ChooseTypeTest : public ScreenTest {};

// Code 7 opens on entries 7..16 with entry 12 selected. Down moves to entry 13, code 8, which is
// drawn white while the other rows stay yellow.
TEST_F(ChooseTypeTest, DrawsOnBrownAndReturnsTheChosenCode) {
    PushScan(ScanDown);
    PushKey(KeyEnter);
    std::optional<int> code;
    ASSERT_TRUE(RunScreen([&] { code = ChooseType(49, 15, 10, 7); }));
    EXPECT_EQ(code, 8);
    EXPECT_EQ(TextAt(49, 15, 27), "  2 letters                ");  // entries 7..16
    EXPECT_EQ(AttrAt(49, 15), Attr(Yellow, Brown));
    EXPECT_EQ(TextAt(49, 21, 27), "  8 letters                ");
    EXPECT_EQ(AttrAt(49, 21), Attr(White, Brown));
    EXPECT_EQ(TextAt(77, 15, 1), "\xB1");
    EXPECT_EQ(TextAt(77, 19, 1), "\x04"); // entry 13: (9 * 100) div (2500 div 13) = 4
}

TEST_F(ChooseTypeTest, EscChoosesNothing) {
    PushScan(ScanEnd);
    PushKey(KeyEsc);
    // Starting from 99 shows that Esc writes an empty result rather than leaving the old value in
    // place.
    std::optional<int> code = 99;
    ASSERT_TRUE(RunScreen([&] { code = ChooseType(40, 21, 4, -1); }));
    EXPECT_FALSE(code.has_value());
}

// Code 77 is no type, so entry 5 (code 0) is selected, in the fifth row from the top at row 15.
TEST_F(ChooseTypeTest, AnInvalidCodeOpensOnTheSignedByte) {
    PushKey(KeyEnter);
    std::optional<int> code;
    ASSERT_TRUE(RunScreen([&] { code = ChooseType(49, 15, 10, 77); }));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(TextAt(49, 19, 27), " 1-byte            +/- 127 ");
    EXPECT_EQ(AttrAt(49, 19), Attr(White, Brown));
}
