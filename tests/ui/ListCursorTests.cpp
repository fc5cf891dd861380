// The list cursor: every move of the bar, its place after a delete, and
// the first entry shown around a selection.
#include <gtest/gtest.h>

#include "ui/Keys.h"
#include "ui/ListCursor.h"

namespace {
std::string Show(const ListCursor& l) {
    return "top " + std::to_string(l.Top) + " sel " + std::to_string(l.Sel);
}
} // namespace

// Every move of the bar, whatever list it moves in: the picker's and the
// module file chooser's 13 rows over 30 entries, the module list's 23 rows
// (5 on a short list), the type chooser's 10 or 4 rows over its 25 entries.
// Only the six movement keys are taken; Shown and Count never change. The
// games list (21 rows) is driven through its screen in GamesScreenTests.
TEST(ListCursor, MovesStopAtTheEndsAndNeverWrap) {
    struct Case {
        const char* what;
        ListCursor from;
        uint8_t scan;
        int top, sel;
    };
    const Case cases[] = {
        {"PgDn first to the last row", {0, 5, 13, 30}, ScanPgDn, 0, 12},
        {"PgDn then a page", {0, 12, 13, 30}, ScanPgDn, 13, 25},
        {"the last page stops at the end", {13, 25, 13, 30}, ScanPgDn, 17, 29},
        {"Down at the end", {17, 29, 13, 30}, ScanDown, 17, 29},
        {"PgUp first to the first row", {17, 20, 13, 30}, ScanPgUp, 17, 17},
        {"PgUp then a page", {17, 17, 13, 30}, ScanPgUp, 4, 4},
        {"PgUp of exactly one window", {13, 13, 13, 30}, ScanPgUp, 0, 0},
        {"PgUp of less than a window", {4, 4, 13, 30}, ScanPgUp, 0, 0},
        {"Up scrolls", {4, 4, 13, 30}, ScanUp, 3, 3},
        {"Up at the start", {0, 0, 13, 30}, ScanUp, 0, 0},
        {"End", {3, 9, 13, 30}, ScanEnd, 17, 29},
        {"Home", {17, 29, 13, 30}, ScanHome, 0, 0},
        {"PgDn on a list shorter than its window", {0, 2, 3, 3}, ScanPgDn, 0, 2},

        {"module list: End on 30", {0, 0, 23, 30}, ScanEnd, 7, 29},
        {"module list: Down at the end of 30", {7, 29, 23, 30}, ScanDown, 7, 29},
        {"module list: first PgUp goes to the top row", {7, 29, 23, 30}, ScanPgUp, 7, 7},
        {"module list: second PgUp goes to the start", {7, 7, 23, 30}, ScanPgUp, 0, 0},
        {"module list: PgUp a whole page", {30, 30, 23, 60}, ScanPgUp, 7, 7},
        {"module list: PgDn on 5", {0, 0, 5, 5}, ScanPgDn, 0, 4},
        {"module list: second PgDn on 5", {0, 4, 5, 5}, ScanPgDn, 0, 4},
        {"module list: PgDn a whole page", {0, 22, 23, 60}, ScanPgDn, 23, 45},
        {"module list: PgDn to the end", {23, 45, 23, 60}, ScanPgDn, 37, 59},
        {"module list: Down scrolls", {0, 22, 23, 30}, ScanDown, 1, 23},
        {"module list: Up scrolls", {3, 3, 23, 30}, ScanUp, 2, 2},
        {"module list: Up at the start", {0, 0, 23, 30}, ScanUp, 0, 0},
        {"module list: Home", {5, 14, 23, 30}, ScanHome, 0, 0},

        {"type chooser: Up", {0, 2, 10, 25}, ScanUp, 0, 1},
        {"type chooser: Up scrolls", {4, 4, 10, 25}, ScanUp, 3, 3},
        {"type chooser: Up at the start", {0, 0, 10, 25}, ScanUp, 0, 0},
        {"type chooser: PgUp to the first row", {6, 11, 10, 25}, ScanPgUp, 6, 6},
        {"type chooser: PgUp a page", {11, 11, 10, 25}, ScanPgUp, 1, 1},
        {"type chooser: PgUp to the start", {6, 6, 10, 25}, ScanPgUp, 0, 0},
        {"type chooser: Down at the end", {15, 24, 10, 25}, ScanDown, 15, 24},
        {"type chooser: Down scrolls", {0, 9, 10, 25}, ScanDown, 1, 10},
        {"type chooser: PgDn to the last row", {0, 3, 10, 25}, ScanPgDn, 0, 9},
        {"type chooser: PgDn a page", {0, 9, 10, 25}, ScanPgDn, 10, 19},
        {"type chooser: PgDn to the end", {10, 19, 10, 25}, ScanPgDn, 15, 24},
        {"type chooser: Home", {8, 11, 10, 25}, ScanHome, 0, 0},
        {"type chooser: End", {0, 0, 10, 25}, ScanEnd, 15, 24},
        {"type chooser of 4 rows: PgDn to the end", {19, 22, 4, 25}, ScanPgDn, 21, 24},

        {"empty list: Home", {0, 0, 0, 0}, ScanHome, 0, 0},
        {"empty list: Up", {0, 0, 0, 0}, ScanUp, 0, 0},
        {"empty list: PgUp", {0, 0, 0, 0}, ScanPgUp, 0, 0},
        {"empty list: End", {0, 0, 0, 0}, ScanEnd, 0, 0},
        {"empty list: Down", {0, 0, 0, 0}, ScanDown, 0, 0},
        {"empty list: PgDn", {0, 0, 0, 0}, ScanPgDn, 0, 0},

        {"Del is no move", {4, 9, 13, 30}, ScanDel, 4, 9},
        {"type chooser: Left is no move", {6, 11, 10, 25}, ScanLeft, 6, 11},
    };
    for (const auto& c : cases) {
        ListCursor l = c.from;
        const bool isMove = c.scan != ScanDel && c.scan != ScanLeft;
        EXPECT_EQ(MoveListCursor(l, c.scan), isMove) << c.what;
        EXPECT_EQ(Show(l), Show(ListCursor{c.top, c.sel, 0, 0})) << c.what;
        EXPECT_EQ(l.Shown, c.from.Shown) << c.what;
        EXPECT_EQ(l.Count, c.from.Count) << c.what;
    }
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
        // The module list's 23 rows.
        {{0, 0, 1, 0}, 0, 0, 0, true},       // the only variable
        {{7, 29, 23, 29}, 6, 28, 23, false}, // the last of 30
        {{0, 2, 5, 4}, 0, 2, 4, true},       // the middle of 5
        {{0, 4, 5, 4}, 0, 3, 4, true},       // the last of 5
        {{2, 2, 23, 24}, 1, 2, 23, false},   // near the end of 25
        {{0, 0, 23, 39}, 0, 0, 23, false},   // the first of 40
        {{0, 22, 23, 22}, 0, 21, 22, true},  // the last of 23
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
