// The screen kit: frames, cleared rectangles, titles, the yes/no question,
// and the display form of stored texts.
#include "support/ScreenTest.h"
#include "ui/ScreenKit.h"

class ScreenKitTest : public ScreenTest {};

// Each row gets 79 x's, so no write reaches the bottom-right cell (80, 25), which would scroll.
// The frame's own bottom-right corner sits at (79, 25), and its inside takes the current light
// grey on blue.
TEST_F(ScreenKitTest, FrameBlanksItsInsideWithoutScrolling) {
    SetTextBackground(Black);
    SetTextColor(LightGrey);
    ClearWindow();
    for (int y = 1; y <= 25; ++y) WriteAt(1, y, std::string(79, 'x'));
    SetTextBackground(Blue);
    DrawFrame(41, 3, 79, 25);
    EXPECT_EQ(TextAt(41, 3, 3), "\xC9\xCD\xCD");
    EXPECT_EQ(TextAt(79, 3, 1), "\xBB");
    EXPECT_EQ(TextAt(41, 25, 1), "\xC8");
    EXPECT_EQ(TextAt(79, 25, 1), "\xBC");
    EXPECT_EQ(TextAt(41, 10, 1), "\xBA");
    for (int y = 4; y <= 24; ++y) {
        EXPECT_EQ(TextAt(42, y, 37), std::string(37, ' ')) << y;
        EXPECT_EQ(AttrAt(42, y), Attr(LightGrey, Blue));
    }
    EXPECT_EQ(TextAt(1, 1, 3), "xxx") << "the screen did not scroll";
    EXPECT_EQ(TextAt(40, 24, 1), "x");
}

// A frame two columns wide has only corners and sides; one two rows high has only its top and
// bottom edges.
TEST_F(ScreenKitTest, NarrowFramesHaveNoInside) {
    DrawFrame(10, 10, 11, 14);
    EXPECT_EQ(TextAt(10, 10, 2), "\xC9\xBB");
    EXPECT_EQ(TextAt(10, 12, 2), "\xBA\xBA");
    DrawFrame(20, 10, 25, 11);
    EXPECT_EQ(TextAt(20, 10, 6), "\xC9\xCD\xCD\xCD\xCD\xBB");
    EXPECT_EQ(TextAt(20, 11, 6), "\xC8\xCD\xCD\xCD\xCD\xBC");
}

// The cleared cells take the current background. The cursor ends at (1, 1). The inverted rectangle
// and the one reaching column 81 leave the frame's corner at (1, 19) alone.
TEST_F(ScreenKitTest, ClearRectBlanksExactlyItsRectangle) {
    DrawFrame(1, 19, 79, 25);
    for (int y = 20; y <= 24; ++y) WriteAt(2, y, std::string(77, 'z'));
    SetTextBackground(Red);
    ClearRect(2, 20, 78, 24);
    EXPECT_EQ(TextAt(1, 20, 1), "\xBA");
    EXPECT_EQ(TextAt(79, 22, 1), "\xBA");
    EXPECT_EQ(TextAt(2, 20, 77), std::string(77, ' '));
    EXPECT_EQ(AttrAt(2, 20), Attr(LightGrey, Red));
    EXPECT_EQ(CursorColumn(), 1);
    EXPECT_EQ(CursorRow(), 1);
    ClearRect(5, 5, 4, 6); // inverted: ignored
    ClearRect(1, 1, 81, 2);
    EXPECT_EQ(TextAt(1, 19, 1), "\xC9");
}

// Y and N count in either case and Esc counts as no; any other key is read and skipped. Exactly
// the queued '!' must remain, so reading stops at the answer key.
TEST_F(ScreenKitTest, YesNoWaitsForAnAnswerKey) {
    for (auto [keys, yes] : {std::pair{"xqY", true}, {"y", true}, {"zN", false}, {"n", false}, {"\x1b", false}}) {
        HeadlessReset();
        PushText(keys);
        PushKey('!'); // must stay unread
        bool answer = false;
        ASSERT_TRUE(RunScreen([&] { answer = ReadYesNo(); }));
        EXPECT_EQ(answer, yes) << keys;
        EXPECT_EQ(QueuedKeys(), 1) << keys;
    }
}

// 24 letters, a space on each side and two marks make 28 cells. In "Y)es or N)o", 'Y' sits at
// column 54 and 'N' at 62; only these two are cyan.
TEST_F(ScreenKitTest, TitlesSitBetweenTheMarks) {
    DrawTitle(46, 3, "Games Screen Help Window");
    EXPECT_EQ(TextAt(46, 3, 28), "\xB5 Games Screen Help Window \xC6");
    DrawYesNo(54, 15);
    EXPECT_EQ(TextAt(54, 15, 11), "Y)es or N)o");
    EXPECT_EQ(AttrAt(54, 15) & 0x0F, Cyan);
    EXPECT_EQ(AttrAt(55, 15) & 0x0F, LightGrey);
    EXPECT_EQ(AttrAt(62, 15) & 0x0F, Cyan);
}

// 0x07, 0x08, 0x0A to 0x0D and 0xFF each become one space, so the six codes after 'b' give six
// blanks. Other control bytes pass through unchanged.
TEST(DisplayForm, BlanksOnlyTheCharactersTheConsoleWouldActOn) {
    EXPECT_EQ(DisplayForm("a\x07" "b\x08\x0A\x0B\x0C\x0D\xFFz"), "a b      z");
    EXPECT_EQ(DisplayForm("\x01\x06\x09\x0E\x1F\xFE"), "\x01\x06\x09\x0E\x1F\xFE");
}
