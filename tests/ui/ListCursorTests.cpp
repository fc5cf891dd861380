#include <gtest/gtest.h>

#include "ui/Keys.h"
#include "ui/ListCursor.h"

namespace {
std::string Show(const ListCursor& l) {
    return "top " + std::to_string(l.Top) + " sel " + std::to_string(l.Sel);
}
} // namespace

// The picker's and the chooser's window of 13 rows over 30 entries; the
// games list (21 rows) is driven through its screen in GamesScreenTests.
TEST(ListCursor, PagesStopAtTheEnds) {
    struct Case {
        ListCursor from;
        uint8_t scan;
        int top, sel;
    };
    const Case cases[] = {
        {{0, 5, 13, 30}, ScanPgDn, 0, 12},    // first to the last row
        {{0, 12, 13, 30}, ScanPgDn, 13, 25},  // then a page
        {{13, 25, 13, 30}, ScanPgDn, 17, 29}, // the last page stops at the end
        {{17, 29, 13, 30}, ScanDown, 17, 29},
        {{17, 20, 13, 30}, ScanPgUp, 17, 17}, // first to the first row
        {{17, 17, 13, 30}, ScanPgUp, 4, 4},
        {{13, 13, 13, 30}, ScanPgUp, 0, 0}, // a page of exactly one window
        {{4, 4, 13, 30}, ScanPgUp, 0, 0},
        {{4, 4, 13, 30}, ScanUp, 3, 3},
        {{0, 0, 13, 30}, ScanUp, 0, 0},
        {{3, 9, 13, 30}, ScanEnd, 17, 29},
        {{17, 29, 13, 30}, ScanHome, 0, 0},
        {{0, 2, 3, 3}, ScanPgDn, 0, 2}, // a list shorter than its window
    };
    for (const auto& c : cases) {
        ListCursor l = c.from;
        EXPECT_TRUE(MoveListCursor(l, c.scan)) << Show(c.from) << " scan " << int(c.scan);
        EXPECT_EQ(Show(l), Show(ListCursor{c.top, c.sel, 0, 0}))
            << Show(c.from) << " scan " << int(c.scan);
    }
}

TEST(ListCursor, EmptyListAndOtherKeysLeaveItAlone) {
    for (uint8_t scan : {ScanHome, ScanUp, ScanPgUp, ScanEnd, ScanDown, ScanPgDn}) {
        ListCursor l{0, 0, 0, 0};
        MoveListCursor(l, scan);
        EXPECT_EQ(Show(l), "top 0 sel 0") << "scan " << int(scan);
    }
    ListCursor l{4, 9, 13, 30};
    EXPECT_FALSE(MoveListCursor(l, ScanDel));
    EXPECT_EQ(Show(l), "top 4 sel 9");
}
