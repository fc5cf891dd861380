// The modal list every chooser is made of: its position mark, its bar and
// its keys.
#include <optional>

#include "support/ScreenTest.h"
#include "ui/ModalList.h"

TEST(ModalList, ProportionalMarkRunsFromTheFirstRowToTheLast) {
    struct Case {
        ListCursor cursor;
        int row;
    };
    const Case cases[] = {
        {{0, 0, 4, 7}, 0}, {{3, 6, 4, 7}, 3}, {{1, 3, 4, 7}, 1}, {{2, 4, 4, 7}, 2},
        {{0, 0, 1, 1}, 0}, // one entry: no list to be part of
        {{0, 1, 2, 2}, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProportionalMarkRow(c.cursor), c.row) << "entry " << c.cursor.Sel << " of " << c.cursor.Count;
}

class ModalListTest : public ScreenTest {
protected:
    ModalList list{{"one  ", "two  ", "three", "four "}, {10, 5, 5}, {0, 0, 3, 4}};

    std::optional<int> Run() {
        std::optional<int> chosen;
        EXPECT_TRUE(RunScreen([&] { chosen = RunModalList(list); }));
        return chosen;
    }
};

// A chooser that refuses what was picked runs the list again: the bar is
// where the user left it, and the view with it.
TEST_F(ModalListTest, RunningAgainKeepsTheBarWhereItWas) {
    PushScan(ScanEnd);
    PushKey(KeyEnter);
    EXPECT_EQ(Run(), 3);
    PushScan(ScanUp);
    PushKey(KeyEnter);
    EXPECT_EQ(Run(), 2);
    EXPECT_EQ(TextAt(10, 5, 5), "two  ");
    EXPECT_EQ(AttrAt(10, 6), Attr(White, Brown));
}

TEST_F(ModalListTest, BlinkingEntryBlinksOnlyUnderTheBar) {
    list.BlinkingEntry = 1;
    PushScan(ScanDown);
    PushKey(KeyEnter);
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(AttrAt(10, 6), Attr(White + Blinking, Brown));
    EXPECT_EQ(AttrAt(10, 5), Attr(Yellow, Brown));
    PushScan(ScanDown);
    PushKey(KeyEnter);
    EXPECT_EQ(Run(), 2);
    EXPECT_EQ(AttrAt(10, 6), Attr(Yellow, Brown));
    EXPECT_EQ(AttrAt(10, 7), Attr(White, Brown));
}

TEST_F(ModalListTest, EscLeavesWithNothingAndLightGreyOnBlack) {
    list.Mark = ProportionalMarkRow;
    PushScan(ScanDown);
    PushScan(ScanDown);
    PushKey('x'); // no key of the list's
    PushKey(KeyEsc);
    EXPECT_EQ(Run(), std::nullopt);
    EXPECT_EQ(GetTextAttr(), Attr(LightGrey, Black));
    EXPECT_EQ(TextAt(16, 5, 1), "\xB1");
    EXPECT_EQ(TextAt(16, 6, 1), "\x04"); // entry 3 of 4 on 3 rows
    EXPECT_EQ(TextAt(16, 7, 1), "\xB1");
}
