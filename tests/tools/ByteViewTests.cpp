// The byte view: the status line, cells coloured by variables and cursor,
// wide and narrow rows, and the scroll bar.
#include "tools/ByteView.h"
#include "support/ToolsTest.h"

class ByteViewTest : public ToolsTest {
protected:
    // Bytes 0..29 (so the codes the console acts on are all there), the last
    // one 255.
    void OpenCountingFile() {
        FileBytes bytes(30);
        for (int i = 0; i < 30; ++i) bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
        // Offset 29 is 255 so the last cell tests the other blank code.
        bytes[29] = 255;
        OpenSave(bytes);
    }
    // Cell col (0-based) shows its number in the four columns from 13 + 4 × col, e.g. col 11 at
    // 57..60, and its character in column 68 + col, 68..79.
    static int NumberColumn(int col) { return 13 + 4 * col; }
    static int CharColumn(int col) { return 68 + col; }
};

TEST_F(ByteViewTest, StatusLineOffsetsCellsAndCharacters) {
    OpenCountingFile();
    tools->View.CursorOffset = 14;
    DrawByteView(*tools);
    // OFFSET is the cursor offset, FILESIZE the save-file size and SCREEN the row width,
    // right-aligned in three columns.
    EXPECT_EQ(RowText(1, 1, 79),
              " Test Game                       OFFSET=14         FILESIZE=30       SCREEN= 12");
    EXPECT_EQ(AttrAt(1, 1), Attr(Yellow, Blue));
    EXPECT_EQ(AttrAt(79, 1), Attr(Yellow, Blue));
    EXPECT_EQ(TextAt(1, 2, 10), "       0\xCD\x10");
    EXPECT_EQ(TextAt(1, 3, 10), "      12\xCD\x10");
    // Row y shows offset (y - 2) × 12, so row 18 shows 192, far past the 30 bytes.
    EXPECT_EQ(TextAt(1, 18, 10), "     192\xCD\x10") << "rows past the end still show their offsets";
    EXPECT_EQ(AttrAt(1, 2), Attr(White, Cyan));
    EXPECT_EQ(TextAt(13, 2, 47), "  0   1   2   3   4   5   6   7   8   9  10  11");
    // Row 4 holds offsets 24..29 with 29 set to 255; the six cells after the file's end are blank.
    EXPECT_EQ(TextAt(13, 4, 47), " 24  25  26  27  28 255                        ");
    // 7, 8, 10, 11, 12, 13 and 255 are blanks; 0 and 9 are their glyphs.
    EXPECT_EQ(TextAt(68, 2, 12), std::string("\x00\x01\x02\x03\x04\x05\x06  \x09  ", 12));
    EXPECT_EQ(TextAt(68, 3, 2), "  ");
    EXPECT_EQ(TextAt(68, 4, 6), std::string("\x18\x19\x1A\x1B\x1C ", 6));
    // Column 6 of row 4 is offset 30, one past the end.
    EXPECT_EQ(AttrAt(NumberColumn(6), 4), Attr(LightGrey, Black)) << "a blank cell past the end";
    EXPECT_EQ(TextAt(61, 2, 1), " ") << "no continuation marks for a row width of 12";

    // A stored name with codes the console would act on shows them as blanks.
    game->Game.GameName.Set("Line\nFeed\a");
    DrawByteView(*tools);
    // Both control codes in the name show as blanks.
    EXPECT_EQ(RowText(1, 1, 13), " Line Feed   ");
    EXPECT_EQ(RowText(2, 1, 10), "       0\xCD\x10");
}

TEST_F(ByteViewTest, CellsAreColouredByTheirVariablesAndTheCursor) {
    OpenCountingFile();
    AddVariable("Lives", 2, UnsignedByte);
    AddVariable("Name", 20, 5);
    AddVariable("Overlap", 22, SignedByte); // later in the table: paints over the text
    tools->View.CursorOffset = 21;
    DrawByteView(*tools);
    // The byte variable at 2 is LightRed, the text at 20 covers 20..24 with 25 back to grey, and
    // the signed byte at 22, later in the table, shows LightRed over it; the cursor at 21 keeps
    // its variable's Yellow, blinks and takes a Magenta background.
    const struct {
        int offset;
        uint8_t attr;
    } cells[] = {
        {1, Attr(LightGrey, Black)},         {2, Attr(LightRed, Black)},
        {3, Attr(LightGrey, Black)},         {20, Attr(Yellow, Black)},
        {21, Attr(Yellow + Blinking, Magenta)}, {22, Attr(LightRed, Black)},
        {23, Attr(Yellow, Black)},           {24, Attr(Yellow, Black)},
        {25, Attr(LightGrey, Black)},
    };
    for (auto [offset, attr] : cells) {
        // Offset 22, for example, is row 22 / 12 + 2 = 3, column 22 % 12 = 10.
        const int row = offset / 12 + 2, col = offset % 12;
        EXPECT_EQ(AttrAt(NumberColumn(col), row), attr) << offset;
        EXPECT_EQ(AttrAt(CharColumn(col), row), attr) << offset;
    }
    tools->View.CursorOffset = 2;
    DrawByteView(*tools);
    EXPECT_EQ(AttrAt(NumberColumn(2), 2), Attr(LightRed + Blinking, Magenta));
    tools->View.CursorOffset = 5;
    DrawByteView(*tools);
    // A cursor on a byte with no variable keeps the plain LightGrey.
    EXPECT_EQ(AttrAt(NumberColumn(5), 2), Attr(LightGrey + Blinking, Magenta));
}

TEST_F(ByteViewTest, AVariableThatBeginsAboveTheViewIsMarkedWhereItShows) {
    OpenSave(100);
    AddVariable("Gold", 14, SignedLong); // 14..17
    // With ViewTop 16 the first row starts at 16, not a multiple of 12, and only the last two
    // bytes of Gold show.
    tools->View.ViewTop = 16;
    tools->View.CursorOffset = 20;
    DrawByteView(*tools);
    EXPECT_EQ(AttrAt(NumberColumn(0), 2), Attr(LightRed, Black));
    EXPECT_EQ(AttrAt(NumberColumn(1), 2), Attr(LightRed, Black));
    EXPECT_EQ(AttrAt(NumberColumn(2), 2), Attr(LightGrey, Black));
    EXPECT_EQ(TextAt(1, 2, 8), "      16");
}

// The longest variable, a counted text of 20 letters (21 bytes), reaches
// the view from 20 bytes above it; many variables further up change nothing.
TEST_F(ByteViewTest, TheLongestVariableReachesIntoTheViewFromAbove) {
    const struct {
        int32_t Start;
        uint8_t FirstCell;
    } cases[] = {
        {80, Attr(Yellow, Black)},    // 80..100: its last byte is the view's first
        {79, Attr(LightGrey, Black)}, // 79..99: ends just above the view
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Start);
        // SetUpToolsAgain clears the variables and files of the previous case before each start.
        SetUpToolsAgain();
        OpenSave(300);
        for (int i = 0; i < 60; ++i) AddVariable("Byte", i, UnsignedByte);
        AddVariable("Name", c.Start, CountedText(20));
        tools->View.ViewTop = 100;
        tools->View.CursorOffset = 150;
        DrawByteView(*tools);
        EXPECT_EQ(AttrAt(NumberColumn(0), 2), c.FirstCell);
        EXPECT_EQ(AttrAt(NumberColumn(1), 2), Attr(LightGrey, Black));
    }
}

TEST_F(ByteViewTest, WideRowsShowTwelveCellsWithContinuationMarks) {
    OpenSave(30);
    // Rows hold 20 bytes but only 12 cells show, so row 3 starts at offset 20 and shows 20..29,
    // the file's last ten bytes.
    tools->View.RowWidth = 20;
    tools->View.ColumnsShown = 12;
    DrawByteView(*tools);
    EXPECT_EQ(TextAt(1, 3, 8), "      20");
    EXPECT_EQ(TextAt(13, 3, 47), " 20  21  22  23  24  25  26  27  28  29        ");
    for (int y : {2, 3}) {
        // The mark shows at columns 61 and 80 on each row holding a byte of the file, even row 3
        // with only ten.
        EXPECT_EQ(TextAt(61, y, 1), "\xAF") << y;
        EXPECT_EQ(TextAt(80, y, 1), "\xAF") << y;
        EXPECT_EQ(AttrAt(61, y), Attr(LightBlue, Red)) << y;
    }
    EXPECT_EQ(TextAt(61, 4, 1), " ") << "a row without a byte of the file has no mark";
    EXPECT_EQ(TextAt(80, 4, 1), " ");
    EXPECT_EQ(TextAt(1, 25, 1), " ") << "writing column 80 did not scroll the screen";
}

TEST_F(ByteViewTest, NarrowRowsLeaveTheOtherCellsBlank) {
    OpenSave(30);
    // With a row width of 5, row 3 starts at offset 5 and the cells past the fifth stay blank.
    tools->View.RowWidth = 5;
    tools->View.ColumnsShown = 5;
    DrawByteView(*tools);
    EXPECT_EQ(TextAt(13, 3, 47), "  5   6   7   8   9                            ");
    EXPECT_EQ(RowText(1, 70, 79), "SCREEN=  5");
}

TEST_F(ByteViewTest, ScrollBarAndPositionMark) {
    OpenSave(1700); // 1700 div 17 + 1 = 101 bytes a scroll-bar row
    // 17 scroll-bar rows, 2..18, each stand for 101 bytes, and the mark row is 2 + cursor / 101:
    // 100 gives 2, 101 gives 3 and 1699 gives 18.
    for (auto [cursor, markRow] : {std::pair{0, 2}, {100, 2}, {101, 3}, {1699, 18}}) {
        tools->View.CursorOffset = cursor;
        tools->View.ViewTop = cursor;
        DrawByteView(*tools);
        for (int y = 2; y <= 18; ++y) {
            EXPECT_EQ(TextAt(63, y, 3), y == markRow ? "\x11=\x10" : "   ") << cursor << " row " << y;
            // Only the mark row is White on Brown; the rest of the bar is LightGrey on Brown.
            EXPECT_EQ(AttrAt(63, y), y == markRow ? Attr(White, Brown) : Attr(LightGrey, Brown));
        }
    }
}

TEST_F(ByteViewTest, ACursorOutsideTheViewGoesBackToTheStart) {
    OpenSave(1000);
    // Seventeen rows of 12 from offset 0 reach only offset 203, so cursor 500 is outside the view;
    // both it and ViewTop go back to 0 and the cursor blinks on the first cell.
    tools->View.CursorOffset = 500;
    tools->View.ViewTop = 0;
    DrawByteView(*tools);
    EXPECT_EQ(tools->View.CursorOffset, 0);
    EXPECT_EQ(tools->View.ViewTop, 0);
    EXPECT_EQ(RowText(1, 34, 41), "OFFSET=0");
    EXPECT_EQ(AttrAt(NumberColumn(0), 2), Attr(LightGrey + Blinking, Magenta));
}

TEST_F(ByteViewTest, AnEmptyFileShowsNoCells) {
    OpenSave(FileBytes{});
    DrawByteView(*tools);
    // HoldCursorCell paints nothing on an empty file: every first cell stays LightGrey on Black.
    HoldCursorCell(*tools);
    EXPECT_EQ(TextAt(1, 2, 10), "       0\xCD\x10");
    for (int y = 2; y <= 18; ++y) {
        EXPECT_EQ(TextAt(13, y, 47), std::string(47, ' ')) << y;
        EXPECT_EQ(TextAt(68, y, 12), std::string(12, ' ')) << y;
        EXPECT_EQ(AttrAt(NumberColumn(0), y), Attr(LightGrey, Black)) << y;
    }
    EXPECT_EQ(RowText(1, 52, 61), "FILESIZE=0");
}

TEST_F(ByteViewTest, HoldCursorCellPaintsTheCursorSteady) {
    OpenCountingFile();
    // Offset 13 is row 3, column 1; code 13 shows as a blank.
    tools->View.CursorOffset = 13;
    DrawByteView(*tools);
    // Yellow is set here to see that HoldCursorCell puts it back.
    SetTextColor(Yellow);
    HoldCursorCell(*tools);
    EXPECT_EQ(TextAt(NumberColumn(1), 3, 3), " 13");
    // The held cursor is White on Magenta, without the blink bit.
    EXPECT_EQ(AttrAt(NumberColumn(1), 3), Attr(White, Magenta));
    EXPECT_EQ(TextAt(CharColumn(1), 3, 1), " ");
    EXPECT_EQ(AttrAt(CharColumn(1), 3), Attr(White, Magenta));
    EXPECT_EQ(GetTextAttr(), Attr(Yellow, Black)) << "the colours are put back";
}

TEST_F(ByteViewTest, SplitScreenShowsTheSecondFileBelowWithTheSameMarks) {
    OpenSave(30);
    // The second file is 40 bytes of 7 with 'Z' at 3, the save file 30 bytes; the second view
    // shows only the 30 offsets both have, so its row 13, offset 24, has six cells.
    FileBytes second(40, 7);
    second[3] = 'Z';
    WriteHostFile("SECOND.DAT", TextOf(second));
    AssignFile(game->SecondFile, "SECOND.DAT");
    OpenFile(game->SecondFile, 1);
    game->SecondFileName = "C:\\GAMES\\SECOND.DAT";
    game->SplitScreen = true;
    tools->View.RowsShown = SplitRowsShown;
    AddVariable("Gold", 2, UnsignedWord);
    tools->View.CursorOffset = 3;
    DrawByteView(*tools);
    // The second file's status line is row 10 and its rows start at 11; the scroll bar stays
    // beside the first file, its row 9 still Brown.
    EXPECT_EQ(RowText(10, 1, 22), " C:\\GAMES\\SECOND.DAT  ");
    EXPECT_EQ(AttrAt(1, 10), Attr(Yellow, Blue));
    EXPECT_EQ(TextAt(1, 11, 10), "       0\xCD\x10");
    EXPECT_EQ(TextAt(1, 13, 10), "      24\xCD\x10");
    // 'Z' is code 90, shown as a number at offset 3.
    EXPECT_TRUE(Shows(13, 11, "  7   7   7  90"));
    EXPECT_EQ(TextAt(13, 13, 27), "  7   7   7   7   7   7    ") << "only up to the smaller size";
    EXPECT_EQ(TextAt(68, 11, 4), "   Z");
    // Variable colours and the blinking cursor appear at the same offsets in both views.
    EXPECT_EQ(AttrAt(NumberColumn(2), 2), Attr(LightRed, Black));
    EXPECT_EQ(AttrAt(NumberColumn(2), 11), Attr(LightRed, Black));
    EXPECT_EQ(AttrAt(NumberColumn(3), 2), Attr(LightRed + Blinking, Magenta));
    EXPECT_EQ(AttrAt(NumberColumn(3), 11), Attr(LightRed + Blinking, Magenta));
    EXPECT_EQ(AttrAt(63, 9), Attr(LightGrey, Brown));
    EXPECT_EQ(AttrAt(63, 11), Attr(LightGrey, Black)) << "no scroll bar beside the second file";
    HoldCursorCell(*tools);
    EXPECT_EQ(TextAt(NumberColumn(3), 11, 3), "   ");
    EXPECT_EQ(AttrAt(NumberColumn(3), 11), Attr(White, Magenta));
    EXPECT_EQ(TextAt(CharColumn(3), 11, 1), " ");
}

TEST_F(ByteViewTest, HelpWindowInBothVariants) {
    // false draws the unsplit variant, true the split one.
    DrawToolsHelp(false);
    EXPECT_TRUE(Shows(29, 19, "\xB5 Tools Help Window \xC6"));
    EXPECT_TRUE(Shows(3, 20, "\x18\x19\x1A\x1B PgUp PgDn HOME END to move cursor."));
    // On this line the key names and the blank after them, columns 3..26, are Cyan and the words
    // from 27 LightGrey; on F)ind only the letter at 3 is Cyan.
    EXPECT_EQ(AttrAt(3, 20), Attr(Cyan, Black));
    EXPECT_EQ(AttrAt(26, 20), Attr(Cyan, Black));
    EXPECT_EQ(AttrAt(27, 20), Attr(LightGrey, Black));
    EXPECT_TRUE(Shows(3, 21, "F)ind text, numeric or group value."));
    EXPECT_EQ(AttrAt(3, 21), Attr(Cyan, Black));
    EXPECT_EQ(AttrAt(4, 21), Attr(LightGrey, Black));
    EXPECT_TRUE(Shows(3, 22, "M)ake a new VARIABLE."));
    EXPECT_TRUE(Shows(3, 23, "D)isplay width adjustment."));
    EXPECT_TRUE(Shows(3, 24, "S)plit screen.  View 2 files."));
    EXPECT_TRUE(Shows(46, 20, "<ESC> to exit TOOLS."));
    EXPECT_TRUE(Shows(46, 21, "<INSERT> Cluster of variables."));
    EXPECT_TRUE(Shows(46, 22, "G)o to offset."));
    EXPECT_TRUE(Shows(46, 23, "A)lter a byte."));
    EXPECT_TRUE(Shows(67, 23, "COLOR CODE"));
    EXPECT_TRUE(Shows(46, 24, "S: C)ompare, V)alue TEXT/NUMERIC "));
    // TEXT at 66..69 is Yellow and NUMERIC from 71 LightRed, the colours of text and numeric
    // variables in the byte view, with the slash between them grey.
    EXPECT_EQ(AttrAt(66, 24), Attr(Yellow, Black));
    EXPECT_EQ(AttrAt(70, 24), Attr(LightGrey, Black));
    EXPECT_EQ(AttrAt(71, 24), Attr(LightRed, Black));

    DrawToolsHelp(true);
    // In the split variant the shorter command is padded with blanks over the longer unsplit text.
    EXPECT_TRUE(Shows(3, 24, "U)nsplit screen.             "));
    EXPECT_TRUE(Shows(46, 24, "C)ompare files."));
    EXPECT_EQ(AttrAt(46, 24), Attr(Cyan, Black));
}
