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

// The cursor as it was before the delete, with Count already one less.
TEST(ListCursor, AfterADeleteTheBarStaysOnTheNextOrTheNewLastEntry) {
    struct Case {
        ListCursor from;
        int top, sel, shown;
        bool shrunk;
    };
    const Case cases[] = {
        {{0, 1, 3, 2}, 0, 1, 2, true},       // the middle of three: the next one
        {{0, 2, 3, 2}, 0, 1, 2, true},       // the last of three: the new last
        {{0, 0, 1, 0}, 0, 0, 0, true},       // the only entry
        {{5, 10, 21, 29}, 5, 10, 21, false}, // the view is not at the end: it stays
        {{9, 15, 21, 29}, 8, 15, 21, false}, // the view was at the end: it follows
        {{9, 29, 21, 29}, 8, 28, 21, false}, // the last of a long list
        {{1, 21, 21, 21}, 0, 20, 21, false}, // 22 to 21 entries: the view goes to the top
        {{1, 1, 21, 21}, 0, 1, 21, false},   // same, bar on the first row
    };
    for (const auto& c : cases) {
        ListCursor l = c.from;
        EXPECT_EQ(PlaceListCursorAfterDelete(l), c.shrunk) << Show(c.from);
        EXPECT_EQ(Show(l), Show(ListCursor{c.top, c.sel, 0, 0})) << Show(c.from);
        EXPECT_EQ(l.Shown, c.shown) << Show(c.from);
    }
}

TEST(CentreTop, PutsTheSelectionInTheMiddleWhereTheListAllows) {
    struct Case {
        int count, sel, shown, top;
    };
    const Case cases[] = {
        {30, 0, 13, 0},   {30, 6, 13, 0},   {30, 7, 13, 1}, {30, 20, 13, 14}, {30, 23, 13, 17},
        {30, 24, 13, 17}, {30, 29, 13, 17}, {5, 4, 5, 0},   {1, 0, 1, 0},     {0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CentreTop(c.sel, c.shown, c.count), c.top) << c.count << " " << c.sel;
    }
}
