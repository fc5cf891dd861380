// The tools screen's cursor keys as arithmetic on the view, and the rule
// that keeps the cursor in view.
#include <gtest/gtest.h>

#include "tools/CursorKeys.h"
#include "ui/Keys.h"

namespace {
// Each case is one key pressed on a fresh view, with the cursor and top before it and the cursor
// and top expected after it.
struct KeyCase {
    const char* what;
    int32_t fileSize;
    int rowWidth;
    int32_t cursor, top; // before
    uint8_t key;
    int32_t wantCursor, wantTop;
};

CursorView ViewOf(int32_t fileSize, int rowWidth, int32_t cursor, int32_t top) {
    // Rows of up to 12 bytes show every column, and wider rows show only their first 12, which is
    // why End and KeepInView can slide a view sideways.
    return {cursor, top, rowWidth, rowWidth < 12 ? rowWidth : 12, 17, fileSize};
}
} // namespace

// Most cases use a 335-byte file shown 20 bytes a row: 17 rows, 12 cells of
// each shown, so a full screen spans 332 bytes and the view can slide 3.
TEST(CursorKeys, KeyTable) {
    // End on 335 bytes sets top 3, so the last row starts at 3 + 16 * 20 = 323 and byte 334 sits
    // in its twelfth cell. On 300 bytes, byte 299 falls in column 19, so top 8 brings it to 291 =
    // 14 * 20 + 11. A page is 17 * 20 = 340 bytes, hence the moves from 331 to 671 and from 400 to
    // 60. Near 2 GiB the row below the view would end at 2147479100 + 18 * 255 - 1 = 2147483689,
    // past INT32_MAX, so Down must leave both values alone.
    const KeyCase cases[] = {
        {"End: last byte in the last shown column", 335, 20, 0, 0, ScanEnd, 334, 3},
        {"PgDn first goes to the bottom-right cell", 335, 20, 0, 0, ScanPgDn, 331, 0},
        {"PgDn again ends as End", 335, 20, 331, 0, ScanPgDn, 334, 3},
        {"PgDn does nothing while the bottom-right cell lies past the end", 335, 20, 15, 10, ScanPgDn, 15, 10},
        {"PgDn turns a page when two pages fit", 1000, 20, 331, 0, ScanPgDn, 671, 340},
        {"Home", 335, 20, 334, 3, ScanHome, 0, 0},
        {"Right in the middle of a row", 335, 20, 5, 0, ScanRight, 6, 0},
        {"Right on the last shown column slides the view one byte", 335, 20, 11, 0, ScanRight, 12, 1},
        {"Right cannot slide past a full last screen", 335, 20, 14, 3, ScanRight, 14, 3},
        {"Right stops at the last byte", 335, 20, 334, 5, ScanRight, 334, 5},
        {"Left in the middle of a row", 335, 20, 25, 0, ScanLeft, 24, 0},
        {"Left on the first column slides the view back", 335, 20, 21, 1, ScanLeft, 20, 0},
        {"Left on the first column at the start does nothing", 335, 20, 20, 0, ScanLeft, 20, 0},
        {"Up below the first row", 335, 20, 45, 0, ScanUp, 25, 0},
        {"Up on the first row moves the view a row up", 335, 20, 25, 20, ScanUp, 5, 0},
        {"Up on the first row does nothing while ViewTop < RowWidth", 335, 20, 5, 3, ScanUp, 5, 3},
        {"Down above the last row", 335, 20, 0, 0, ScanDown, 20, 0},
        {"Down does nothing when the byte below lies past the end", 335, 20, 320, 10, ScanDown, 320, 10},
        {"Down on the last row needs a whole further row", 335, 20, 320, 0, ScanDown, 320, 0},
        {"Down on the last row moves the view when a row fits", 1000, 20, 320, 0, ScanDown, 340, 20},
        {"PgUp goes to the top-left cell first", 335, 20, 45, 20, ScanPgUp, 20, 20},
        {"PgUp near the start goes to 0", 335, 20, 20, 20, ScanPgUp, 0, 0},
        {"PgUp turns a page", 1000, 20, 400, 400, ScanPgUp, 60, 60},
        {"Ctrl-Left: first column", 335, 20, 25, 0, ScanCtrlLeft, 20, 0},
        {"Ctrl-Right: last shown column", 335, 20, 21, 0, ScanCtrlRight, 31, 0},
        {"Ctrl-Right stops at the last byte", 335, 20, 325, 5, ScanCtrlRight, 334, 5},
        {"End on a file shorter than the view", 100, 12, 0, 0, ScanEnd, 99, 0},
        {"End puts a cursor beyond the shown columns in the last one", 300, 20, 0, 0, ScanEnd, 299, 8},
        {"an empty file keeps the cursor on 0", 0, 12, 0, 0, ScanEnd, 0, 0},
        {"an empty file: PgDn", 0, 12, 0, 0, ScanPgDn, 0, 0},
        {"near 2 GiB the sums do not wrap round", 2147483647, 255, 2147483180, 2147479100, ScanDown,
         2147483180, 2147479100},
    };
    // MoveCursor returns the new view, and each case starts from its own ViewOf.
    for (const auto& c : cases) {
        CursorView v = MoveCursor(ViewOf(c.fileSize, c.rowWidth, c.cursor, c.top), c.key);
        EXPECT_EQ(v.CursorOffset, c.wantCursor) << c.what;
        EXPECT_EQ(v.ViewTop, c.wantTop) << c.what;
    }
}

// The first PgDn lands on 331 with top 0, and the second on 334 with top 3, the same view that End
// gives.
TEST(CursorKeys, PgDnTwiceFromTheStartEndsAsEnd) {
    CursorView v = ViewOf(335, 20, 0, 0);
    v = MoveCursor(MoveCursor(v, ScanPgDn), ScanPgDn);
    EXPECT_EQ(v.ViewTop, 3);
    EXPECT_EQ(v.CursorOffset, 334);
}

// A cursor that is already shown keeps the view. Any other cursor inside the file becomes the
// top-left cell (ViewTop = cursor), and one at or past the end resets both to 0. Byte 15 on
// 20-byte rows lies in column 15, past the 12 shown, so it moves the view even though it is in the
// first row.
TEST(CursorKeys, KeepInView) {
    const struct {
        const char* what;
        int32_t fileSize;
        int rowWidth;
        int32_t cursor, top, wantCursor, wantTop;
    } cases[] = {
        {"a visible cursor leaves the view alone", 335, 20, 45, 3, 45, 3},
        {"past the bottom-right cell: top-left", 335, 20, 334, 0, 334, 334},
        {"in a column that is not shown: top-left", 335, 20, 15, 0, 15, 15},
        {"before the view: top-left", 335, 20, 5, 10, 5, 5},
        {"a wide row keeps a visible cursor", 5000, 100, 105, 100, 105, 100},
        {"a wide row: the next row starts a row width further", 5000, 100, 200, 100, 200, 100},
        {"a cursor at or past the end goes to 0", 335, 20, 335, 0, 0, 0},
        {"an empty file", 0, 12, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        CursorView v = KeepInView(ViewOf(c.fileSize, c.rowWidth, c.cursor, c.top));
        EXPECT_EQ(v.CursorOffset, c.wantCursor) << c.what;
        EXPECT_EQ(v.ViewTop, c.wantTop) << c.what;
    }
}
