// Compare: the first differing byte, the steps from one difference to the
// next, and a long scan stopped by a key.
#include <algorithm>
#include <random>

#include "tools/CompareFiles.h"
#include "support/ToolsTest.h"

// The first difference is found wherever it lies relative to the spans that
// are compared at once (long ones of 64 KiB, then short ones of 4 KiB), and
// nowhere past n.
TEST(FirstDifference, FindsTheFirstDifferingByteOnly) {
    constexpr int64_t Long = 64 << 10, Short = 4096;
    const int64_t n = 2 * Long + 3 * Short + 100;
    const FileBytes a(n + 1, 0x5A);
    EXPECT_EQ(FirstDifference(a.data(), a.data(), n), n) << "equal";
    EXPECT_EQ(FirstDifference(a.data(), a.data(), 0), 0) << "empty";
    for (int64_t at : {int64_t(0), int64_t(1), Short - 1, Short, Short + 1, 2 * Short - 1, Long - 1, Long, Long + 1,
                       Long + Short, 2 * Long - 1, 2 * Long + Short + 1, n - 1}) {
        FileBytes b = a;
        b[at] ^= 0x80;
        b[n] = 0; // beyond the end: never looked at
        EXPECT_EQ(FirstDifference(a.data(), b.data(), n), at) << at;
        b[std::min(at + 7, n - 1)] ^= 1;
        EXPECT_EQ(FirstDifference(a.data(), b.data(), n), at) << at << ", with a later difference too";
    }
    FileBytes b = a;
    b[n] = 0;
    EXPECT_EQ(FirstDifference(a.data(), b.data(), n), n) << "a difference just past n";
}

class CompareFilesTest : public ToolsTest {
protected:
    bool ShowsNoMoreDifferences() { return TextAt(23, 21, 33) == "No more DIFFERENCES were found..."; }

    // C from the cursor; true when the message box shows (and waits).
    bool Compare() {
        PushKey('c');
        EXPECT_TRUE(ToolsStillRunning());
        return ShowsNoMoreDifferences();
    }
    // Every offset Compare stops at from the cursor on, until the message or
    // the last byte, where C does nothing.
    std::vector<int32_t> StepThroughDifferences() {
        std::vector<int32_t> stops;
        while (tools->View.CursorOffset < game->SaveFileSize - 1 && !Compare() && stops.size() < 100)
            stops.push_back(tools->View.CursorOffset);
        return stops;
    }
};

TEST_F(CompareFilesTest, StepsFromDifferenceToDifference) {
    const struct {
        const char* what;
        size_t saveSize, secondSize;
        std::vector<int> differences;
        int32_t cursor;
        std::vector<int32_t> stops;
    } cases[] = {
        {"a few bytes apart", 200, 200, {5, 6, 50, 199}, 0, {5, 6, 50, 199}},
        {"the byte under the cursor is never compared", 200, 200, {5, 6, 50}, 5, {6, 50}},
        {"just before a difference: one step", 200, 200, {100}, 99, {100}},
        {"a difference at the first byte is behind the cursor", 200, 200, {0, 3}, 0, {3}},
        {"equal files", 200, 200, {}, 0, {}},
        {"equal from the cursor on", 200, 200, {2}, 2, {}},
        {"a longer second file: its extra bytes are never compared", 100, 150, {20, 100, 120}, 0, {20}},
        {"a shorter second file: the save's extra bytes are never compared", 150, 100, {99, 100, 120}, 0, {99}},
        // The files are read from the byte after the cursor in blocks of
        // 16 KiB, then 32, 64, 128 and 256 KiB, and 256 KiB from then on:
        // blocks begin at 1 + 16384, 49152, 114688, 245760, 507904 ...
        {"the last byte of the first block", 700000, 700000, {16384, 16385}, 0, {16384, 16385}},
        {"the first byte of the second block", 700000, 700000, {16385}, 0, {16385}},
        {"on both sides of the edge of the fourth block", 700000, 700000, {245760, 245761}, 0, {245760, 245761}},
        {"the first byte of the first full block", 700000, 700000, {245761}, 0, {245761}},
        {"the last byte of a last, short block", 700000, 700000, {507905, 699999}, 1, {507905, 699999}},
    };
    for (const auto& c : cases) {
        SetUpToolsAgain();
        FileBytes save(c.saveSize), second(c.secondSize);
        for (size_t i = 0; i < save.size(); ++i) save[i] = static_cast<uint8_t>(i * 7);
        for (size_t i = 0; i < second.size(); ++i) second[i] = static_cast<uint8_t>(i * 7);
        for (int d : c.differences) (size_t(d) < second.size() ? second : save)[d] ^= 0x40;
        SplitOn(save, second);
        tools->View.CursorOffset = c.cursor;
        KeepCursorInView(*tools);
        const int32_t last = c.stops.empty() ? c.cursor : c.stops.back();
        EXPECT_EQ(StepThroughDifferences(), c.stops) << c.what;
        EXPECT_EQ(tools->View.CursorOffset, last) << c.what << ": the message leaves the cursor where it was";
    }
}

// A difference off screen becomes the top-left cell; one on screen leaves
// the view alone.
TEST_F(CompareFilesTest, TheCursorIsKeptInView) {
    FileBytes save(500, 1), second(500, 1);
    second[30] = second[400] = 2;
    SplitOn(save, second);
    EXPECT_FALSE(Compare());
    EXPECT_EQ(tools->View.CursorOffset, 30);
    EXPECT_EQ(tools->View.ViewTop, 0);
    EXPECT_TRUE(Shows(34, 1, "OFFSET=30 "));
    EXPECT_EQ(AttrAt(13 + 4 * 6, 4), Attr(LightGrey + Blinking, Magenta)) << "row 2 of the view, column 6";
    EXPECT_EQ(AttrAt(13 + 4 * 6, 13), Attr(LightGrey + Blinking, Magenta)) << "and in the second half";
    EXPECT_TRUE(Shows(13 + 4 * 6, 13, "  2"));
    EXPECT_FALSE(Compare());
    EXPECT_EQ(tools->View.CursorOffset, 400);
    EXPECT_EQ(tools->View.ViewTop, 400);
    EXPECT_TRUE(Shows(29, 19, "\xB5 Tools Help Window \xC6"));
    EXPECT_TRUE(Shows(46, 24, "C)ompare files."));
}

TEST_F(CompareFilesTest, TheDialogShowsWhereTheScanStoppedAndPutsTheColoursBack) {
    FileBytes save(100, 1), second(100, 1);
    second[77] = 0;
    SplitOn(save, second);
    tools->View.CursorOffset = 10;
    SetTextAttr(Attr(Yellow, Cyan));
    const ToolOutcome outcome = CompareFiles(*tools);
    EXPECT_EQ(outcome.Cursor, 77);
    EXPECT_TRUE(Shows(31, 19, "\xB5 Compare Files \xC6"));
    EXPECT_TRUE(Shows(30, 21, "Searching...      77"));
    EXPECT_EQ(AttrAt(30, 21), Attr(Blue, LightGrey));
    EXPECT_EQ(GetTextAttr(), Attr(Yellow, Cyan));

    second[77] = 1;
    SplitOn(save, second);
    tools->View.CursorOffset = 10;
    EXPECT_TRUE(Compare());
    EXPECT_TRUE(Shows(35, 19, "\xB5 Error \xC6"));
    EXPECT_EQ(AttrAt(23, 21), Attr(LightGrey + Blinking, Red));
    EXPECT_TRUE(Shows(27, 24, "Hit any key to continue."));
    EXPECT_EQ(tools->View.CursorOffset, 10);
}

// The key waiting when the scan tests for one stops it; the message box
// takes that key, and a difference further on is not reached.
TEST_F(CompareFilesTest, AWaitingKeyStopsALongScan) {
    FileBytes save(3 << 20, 9), second(3 << 20, 9);
    second[(3 << 20) - 5] = 0;
    SplitOn(save, second);
    tools->View.CursorOffset = 7;
    PushKey('C');
    PushWaitingKey('q');
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_EQ(QueuedKeys(), 0) << "the key that stopped the scan closed the message";
    EXPECT_EQ(tools->View.CursorOffset, 7);
    EXPECT_TRUE(Shows(29, 19, "\xB5 Tools Help Window \xC6"));

    EXPECT_FALSE(Compare()) << "without a key the scan reaches the difference";
    EXPECT_EQ(tools->View.CursorOffset, (3 << 20) - 5);
}

// Keys typed ahead are steps still to come: a scan that no key stopped
// leaves them waiting, so a burst of C makes one step for each, also where a
// step reads several blocks.
TEST_F(CompareFilesTest, EveryCTypedAheadMakesAStep) {
    const std::vector<int32_t> differences = {1, 4096, 8192, 8193, 30000, 150000, 400000, 420000};
    FileBytes save(500000, 7), second(500000, 7);
    for (int32_t d : differences) second[size_t(d)] = 8;
    SplitOn(save, second);
    for (size_t k = 0; k < differences.size(); ++k) PushWaitingKey('c');
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_EQ(QueuedKeys(), 0);
    EXPECT_EQ(tools->View.CursorOffset, differences.back()) << "one step for each C";
    EXPECT_FALSE(ShowsNoMoreDifferences());
}

// C does nothing without a split screen or without a byte after the cursor.
TEST_F(CompareFilesTest, CompareNeedsASplitScreenAndAByteAfterTheCursor) {
    FileBytes save(50, 1), second(50, 2);
    OpenSave(save);
    PushKey('C');
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_EQ(tools->View.CursorOffset, 0);
    EXPECT_TRUE(Shows(29, 19, "\xB5 Tools Help Window \xC6"));

    SplitOn(save, second);
    tools->View.CursorOffset = 49;
    KeepCursorInView(*tools);
    PushKey('c');
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_EQ(tools->View.CursorOffset, 49);
    EXPECT_FALSE(ShowsNoMoreDifferences());
    PushScan(ScanLeft);
    EXPECT_FALSE(Compare());
    EXPECT_EQ(tools->View.CursorOffset, 49) << "from 48 the last byte is compared";
}
