// Drawing on a terminal: blanks that borrow their neighbours' colours, the
// console centred on a larger terminal, the spare row of a 24-row one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <random>

#include "backend/TerminalDraw.h"
#include "backend/TerminalOutput.h"

namespace {
// A row from a picture: each letter a cell, its attribute from the same
// position of attrs ('7' light grey on black, 'c' light red, 'e' yellow,
// 'C' blinking light red on magenta, 'M' blinking light grey on magenta,
// 'b' white on brown, 'm' light grey on magenta).
uint8_t AttrOf(char code) {
    switch (code) {
    case 'c': return 0x0C;
    case 'e': return 0x0E;
    case 'C': return 0xDC;
    case 'M': return 0xD7;
    case 'b': return 0x6F;
    case 'm': return 0x57;
    default: return 0x07;
    }
}

void MakeRow(const std::string& text, const std::string& attrs, ScreenCell (&row)[ScreenColumns]) {
    for (int x = 0; x < ScreenColumns; ++x) {
        size_t i = static_cast<size_t>(x);
        row[x] = {static_cast<uint8_t>(i < text.size() ? text[i] : ' '), AttrOf(i < attrs.size() ? attrs[i] : '7')};
    }
}

// The attributes of the drawn row as codes, as long as the text.
std::string DrawnAttrs(const std::string& text, const std::string& attrs, bool realBlink) {
    ScreenCell row[ScreenColumns], drawn[ScreenColumns];
    MakeRow(text, attrs, row);
    DrawnRow(row, realBlink, drawn);
    std::string codes;
    for (size_t x = 0; x < text.size(); ++x) {
        for (char code : std::string("7ceCMbm"))
            if (AttrOf(code) == drawn[x].Attr) {
                codes += code;
                break;
            }
        if (drawn[x].Char != row[x].Char) codes += '!';
    }
    return codes;
}
} // namespace

// Blanks take their neighbour's colours where that looks the same, so that
// a run of coloured numbers with blanks between them needs one colour change.
TEST(TerminalDraw, BlanksTakeTheirNeighboursColours) {
    struct Case {
        const char* Text;
        const char* Attrs;
        bool RealBlink;
        const char* Drawn;
    };
    const Case cases[] = {
        // the blanks between two red numbers, and the leading blanks of one
        {"  1 200  3", "cccccccccc", true, "cccccccccc"},
        {"123 200", "ccc7ccc", true, "ccccccc"},
        {"123   5", "ccc7777", true, "cccccc7"},
        // a blank at the start takes the first cell after it that is not blank
        {"  123", "77ccc", true, "ccccc"},
        // another background: the blank keeps its own
        {"12  ", "ccbb", true, "ccbb"},
        {"12 3", "ccm7", true, "ccm7"},
        // blinking on magenta: where blinking shows as underline, a blank
        // must keep its own blinking
        {" 82 ", "MCCm", true, "CCCC"},
        {" 82 ", "MCCm", false, "CCCm"},
        // not blank: never changed
        {"ab", "c7", true, "c7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DrawnAttrs(c.Text, c.Attrs, c.RealBlink), c.Drawn) << '"' << c.Text << "\" " << c.Attrs;
}

TEST(TerminalDraw, TheConsoleIsCentredOnALargerTerminal) {
    struct Case {
        int Columns, Lines;
        bool Fits;
        int Top, Left;
    };
    for (Case c : {Case{80, 25, true, 0, 0}, {81, 26, true, 0, 0}, {120, 40, true, 7, 20}, {200, 60, true, 17, 60},
                   {79, 25, false, 0, 0}, {80, 24, false, 0, 0}}) {
        ConsolePlacement p = PlaceConsole(c.Columns, c.Lines);
        EXPECT_EQ(p.Fits, c.Fits) << c.Columns << " x " << c.Lines;
        if (!c.Fits) continue;
        EXPECT_EQ(p.Top, c.Top) << c.Columns << " x " << c.Lines;
        EXPECT_EQ(p.Left, c.Left) << c.Columns << " x " << c.Lines;
        EXPECT_EQ(TerminalRowOf(p, 1), c.Top);
        EXPECT_EQ(TerminalRowOf(p, 25), c.Top + 24);
    }
}

// On exactly 24 rows the screen's spare row is left out and the rows below
// it move up one; on 25 rows or more nothing is left out, and a terminal
// too small shows nothing, spare row or not.
TEST(TerminalDraw, OnExactly24RowsTheSpareRowIsLeftOut) {
    struct Case {
        int Columns, Lines, SpareRow;
        bool Fits;
        int Top, Left;
        int Rows[5]; // the terminal rows of console rows 1, 2, 3, 24, 25 (-1: left out)
    };
    const Case cases[] = {
        {80, 24, 2, true, 0, 0, {0, -1, 1, 22, 23}},
        {80, 24, 25, true, 0, 0, {0, 1, 2, 23, -1}},
        {80, 24, 18, true, 0, 0, {0, 1, 2, 22, 23}},
        {100, 24, 2, true, 0, 10, {0, -1, 1, 22, 23}},
        {80, 25, 2, true, 0, 0, {0, 1, 2, 23, 24}},
        {120, 40, 25, true, 7, 20, {7, 8, 9, 30, 31}},
        {80, 24, 0, false, 0, 0, {}},
        {79, 24, 2, false, 0, 0, {}},
        {80, 23, 2, false, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Columns) + " x " + std::to_string(c.Lines) + ", spare row " +
                     std::to_string(c.SpareRow));
        const ConsolePlacement p = PlaceConsole(c.Columns, c.Lines, c.SpareRow);
        EXPECT_EQ(p.Fits, c.Fits);
        if (!c.Fits) continue;
        EXPECT_EQ(p.Top, c.Top);
        EXPECT_EQ(p.Left, c.Left);
        const int rows[5] = {1, 2, 3, 24, 25};
        for (int i = 0; i < 5; ++i) EXPECT_EQ(TerminalRowOf(p, rows[i]), c.Rows[i]) << "console row " << rows[i];
    }
}

namespace {
bool IsBlankCode(uint8_t code) { return code == ' ' || code == 0 || code == 255; }

// Codes and attributes of the kinds the screens use: blanks, digits and
// letters, lines, arrows, high codes; plain, coloured, bright, blinking,
// on every background.
constexpr uint8_t Codes[] = {' ', 0, 255, '0', '7', 'A', 'z', '$', '<', 0xB3, 0xC4, 0xCD, 0xBA, 0xC9,
                             0xDB, 0xB0, 0x10, 0x11, 0x18, 0x19, 0x04, 0x9C, 0xE3, 0xF8, 0x80, 0xE1, 1, 3};
constexpr uint8_t Attrs[] = {0x07, 0x0C, 0x0E, 0x0F, 0x1E, 0x1F, 0x3F, 0x60, 0x6F, 0x20,
                             0xD7, 0xDC, 0x87, 0x8F, 0x4F, 0x70, 0x00, 0x09, 0xCF, 0x5F};

void SetCell(int x, int y, uint8_t code, uint8_t attr) {
    SetTextAttr(attr);
    GotoXY(x, y);
    WriteChar(code);
}

// Changes cells of the console: single cells anywhere, and runs of one
// attribute as the byte view writes its numbers. The bottom-right cell is
// left alone, since writing it scrolls the console.
void ChangeCells(std::mt19937& random, int count) {
    for (int k = 0; k < count; ++k) {
        const int y = 1 + int(random() % ScreenRows);
        const int x = 1 + int(random() % ScreenColumns);
        const uint8_t attr = Attrs[random() % std::size(Attrs)];
        const int run = random() % 4 == 0 ? 1 + int(random() % 12) : 1;
        for (int i = 0; i < run && x + i <= ScreenColumns && !(x + i == ScreenColumns && y == ScreenRows); ++i)
            SetCell(x + i, y, Codes[random() % std::size(Codes)], attr);
    }
}

char32_t GlyphChar(const TerminalGlyph& glyph) {
    const unsigned char lead = static_cast<unsigned char>(glyph.Bytes[0]);
    if (glyph.Length == 1) return lead;
    char32_t ch = lead & (0x3F >> (glyph.Length - 1));
    for (int k = 1; k < glyph.Length; ++k) ch = ch << 6 | (static_cast<unsigned char>(glyph.Bytes[k]) & 0x3F);
    return ch;
}

// Every console cell on the terminal shows its drawn form: its glyph, and
// its look (of a blank, what a blank shows of it).
::testing::AssertionResult ShowsTheConsole(const TestTerminal& terminal, const TerminalPicture& picture,
                                           ConsolePlacement placement, bool skipBottomRight) {
    for (int y = 1; y <= ScreenRows; ++y) {
        ScreenCell row[ScreenColumns], drawn[ScreenColumns];
        for (int x = 1; x <= ScreenColumns; ++x) row[x - 1] = CellAt(x, y);
        DrawnRow(row, picture.RealBlink, drawn);
        for (int x = 0; x < ScreenColumns; ++x) {
            const int r = TerminalRowOf(placement, y), c = placement.Left + x;
            if (r < 0) continue; // the spare row
            if (skipBottomRight && r == picture.TerminalLines - 1 && c == picture.TerminalColumns - 1) continue;
            const TerminalCell& shown = terminal.At(r, c);
            const TerminalGlyph& glyph = picture.Glyphs[drawn[x].Char];
            const TerminalLook& want = picture.Looks[drawn[x].Attr];
            auto failure = [&](const char* what) {
                return ::testing::AssertionFailure() << what << " of console cell (" << x + 1 << ", " << y << ")";
            };
            if (!shown.Written) return failure("nothing written");
            if (shown.Ch != GlyphChar(glyph) || shown.AltCharset != glyph.AltCharset) return failure("the glyph");
            constexpr uint8_t BlankShows = PenReverse | PenUnderline;
            if (IsBlankCode(drawn[x].Char)) {
                if ((shown.Look.Attributes & BlankShows) != (want.Attributes & BlankShows)) return failure("a blank's look");
                if ((want.Attributes & PenReverse) ? shown.Look.Foreground != want.Foreground
                                                   : shown.Look.Background != want.Background)
                    return failure("a blank's colour");
                continue;
            }
            if (shown.Look.Foreground != want.Foreground || shown.Look.Background != want.Background ||
                shown.Look.Attributes != want.Attributes)
                return failure("the look");
        }
    }
    return ::testing::AssertionSuccess();
}

// The drawing prepared for the terminal curses runs on now.
TerminalPicture PreparedPicture(bool unicode, bool lineFeedKeepsColumn) {
    TerminalPicture picture{};
    picture.Unicode = unicode;
    picture.LineFeedKeepsColumn = lineFeedKeepsColumn;
    PrepareDrawing(picture);
    return picture;
}

struct DrawCase {
    const char* Type;
    bool Unicode;
    bool LineFeedKeepsColumn;
    int Columns, Lines;
    int SpareRow = 0;
};

// A run of pictures, each composed and taken by the terminal, checked whole
// after each; now and then the cursor is placed as a field shows it.
void CheckPictures(const DrawCase& c, bool wrapsAtOnce, unsigned seed) {
    SCOPED_TRACE(std::string(c.Type) + (c.Unicode ? " UTF-8" : " ASCII") + (c.LineFeedKeepsColumn ? "" : ", CR on LF") +
                 " " + std::to_string(c.Columns) + " x " + std::to_string(c.Lines));
    DescribedTerminal described(c.Type);
    ASSERT_TRUE(described.Ready());
    TerminalPicture picture = PreparedPicture(c.Unicode, c.LineFeedKeepsColumn);
    if (wrapsAtOnce) picture.Words.WrapsAtOnce = true;
    TestTerminal terminal(c.Columns, c.Lines, !c.LineFeedKeepsColumn, picture.Words.WrapsAtOnce);
    const ConsolePlacement placement = PlaceConsole(c.Columns, c.Lines, c.SpareRow);
    std::mt19937 random(seed);
    ConsoleReset();
    for (int n = 0; n < 40; ++n) {
        ChangeCells(random, n == 0 ? 2500 : int(random() % 200));
        ComposeCells(picture, placement, c.Columns, c.Lines);
        const int cursorRow = placement.Top + int(random() % std::min(ScreenRows, c.Lines)), cursorColumn = placement.Left + int(random() % 79);
        const bool placeCursor = random() % 3 == 0;
        if (placeCursor) ComposeCursorAt(picture, cursorRow, cursorColumn);
        terminal.Take(picture.Output);
        picture.Output.clear();
        ASSERT_TRUE(ShowsTheConsole(terminal, picture, placement, wrapsAtOnce)) << "picture " << n;
        ASSERT_FALSE(terminal.Scrolled) << "picture " << n;
        if (placeCursor) {
            ASSERT_EQ(terminal.Row, cursorRow) << "picture " << n;
            ASSERT_EQ(terminal.Column, cursorColumn) << "picture " << n;
        }
    }
}
} // namespace

// The composed bytes bring each terminal of the README's list to the
// console's cells, in UTF-8 and in ASCII with line drawing, on a terminal
// of the console's size and on a larger one, whether or not the terminal's
// driver adds a carriage return to a line feed.
TEST(TerminalDraw, TheComposedBytesShowTheConsoleOnEveryTerminal) {
    const DrawCase cases[] = {
        {"xterm-256color", true, true, 80, 25}, {"xterm-256color", false, true, 100, 30},
        {"xterm", true, false, 80, 25},         {"xterm", false, true, 80, 25},
        {"tmux-256color", true, true, 80, 25},  {"tmux-256color", false, false, 81, 26},
        {"screen", true, true, 81, 26},         {"screen", false, true, 80, 25},
        {"linux", true, true, 80, 25},          {"linux", false, false, 80, 25},
        {"vt220", true, true, 80, 25},          {"vt220", false, false, 90, 27},
    };
    unsigned seed = 1;
    for (const DrawCase& c : cases) CheckPictures(c, false, seed++);
}

// Where writing the last column moves the cursor on at once, the
// bottom-right cell is never written (it would scroll the screen), and the
// cursor is followed onto the next row.
TEST(TerminalDraw, TheBottomRightCellIsLeftWhereItWouldScroll) {
    CheckPictures({"xterm-256color", true, true, 80, 25}, true, 7);
    CheckPictures({"vt220", false, false, 80, 25}, true, 8);
}

// On 24 rows, whichever row is left out, the others fill the terminal and
// nothing scrolls it, the bottom-right cell included.
TEST(TerminalDraw, TheComposedBytesLeaveOutTheSpareRow) {
    CheckPictures({"xterm-256color", true, true, 80, 24, 2}, false, 11);
    CheckPictures({"linux", false, false, 80, 24, 25}, true, 12);
    CheckPictures({"vt220", true, true, 90, 24, 18}, true, 13);
}

// Only what changed goes out: nothing for an unchanged console, the text
// colour alone where only it changed, no colour for a blank whose text
// colour alone changed.
TEST(TerminalDraw, OnlyWhatChangedIsSent) {
    DescribedTerminal described("xterm-256color");
    ASSERT_TRUE(described.Ready());
    TerminalPicture picture = PreparedPicture(true, true);
    const ConsolePlacement placement = PlaceConsole(80, 25);
    ConsoleReset();
    SetCell(10, 5, 'A', 0x07);
    ComposeCells(picture, placement, 80, 25);
    picture.Output.clear();

    ComposeCells(picture, placement, 80, 25);
    EXPECT_EQ(picture.Output, "");
    SetCell(10, 5, 'A', 0x0C);
    ComposeCells(picture, placement, 80, 25);
    EXPECT_EQ(picture.Output, "\x1b[5;10H\x1b[91mA");
    picture.Output.clear();
    SetCell(20, 5, ' ', 0x0E);
    ComposeCells(picture, placement, 80, 25);
    EXPECT_EQ(picture.Output, "") << "a blank in yellow on black looks as one in light grey";
}

// Without Unicode, line drawing goes through the terminal's alternate
// character set where its description lists the glyph, else as curses
// shows it.
TEST(TerminalDraw, LineDrawingFollowsTheTerminalsDescription) {
    struct Case {
        const char* Type;
        uint8_t Code;
        char Byte;
        bool AltCharset;
    };
    const Case cases[] = {
        {"xterm", 0xCD, 'q', true},         {"xterm", 0xC9, 'l', true},  {"xterm", 0x10, '>', false},
        {"xterm", 0xDB, '#', false},        {"tmux-256color", 0x10, '+', true},
        {"tmux-256color", 0xDB, '0', true}, {"vt220", 0xDB, '#', false}, {"vt220", 0xB0, 'a', true},
        {"xterm", 'A', 'A', false},         {"xterm", 0x84, 'a', false},
    };
    for (const Case& c : cases) {
        DescribedTerminal described(c.Type);
        ASSERT_TRUE(described.Ready());
        TerminalPicture picture{};
        picture.Unicode = false;
        PrepareDrawing(picture);
        const TerminalGlyph& glyph = picture.Glyphs[c.Code];
        EXPECT_EQ(glyph.Bytes[0], c.Byte) << c.Type << " code " << int(c.Code);
        EXPECT_EQ(glyph.AltCharset, c.AltCharset) << c.Type << " code " << int(c.Code);
    }
}

// Before curses writes again, the terminal is as curses believes it left
// it: light grey on black, no attributes, the normal character set, the
// cursor in the top left corner. Also where curses has written meanwhile
// unbeknown to the drawing, as it repaints on its own after a resize.
TEST(TerminalDraw, CursesGetsTheTerminalAsItBelievesItLeftIt) {
    DescribedTerminal described("xterm-256color");
    ASSERT_TRUE(described.Ready());
    TerminalPicture picture = PreparedPicture(false, true);
    const ConsolePlacement placement = PlaceConsole(80, 25);
    TestTerminal terminal(80, 25, false, false);
    ConsoleReset();
    for (const char* stray : {"", "\x1b[1;5;44m\x1b(0\x1b[10;20H"}) {
        SCOPED_TRACE(*stray ? "curses wrote meanwhile" : "the drawing wrote last");
        // First a line in the alternate character set on blue; then a letter
        // in curses' own colours, so that the drawing believes the terminal
        // has the pen curses wants already.
        SetCell(7, 3, *stray ? 'A' : 0xCD, *stray ? 0x07 : 0x1F);
        ComposeCells(picture, placement, 80, 25);
        terminal.Take(picture.Output);
        picture.Output.clear();
        terminal.Take(stray);

        ComposeTerminalForCurses(picture);
        terminal.Take(picture.Output);
        picture.Output.clear();
        EXPECT_EQ(terminal.Row, 0);
        EXPECT_EQ(terminal.Column, 0);
        EXPECT_FALSE(terminal.AltCharsetNow());
        const TerminalLook pen = terminal.PenNow(), curses = picture.Looks[LightGrey];
        EXPECT_EQ(pen.Foreground, curses.Foreground);
        EXPECT_EQ(pen.Background, curses.Background);
        EXPECT_EQ(pen.Attributes, 0);
        ForgetTerminalState(picture);
    }
}

namespace {
// The console composed whole on an 80 x 25 terminal, which takes it.
void Show(TerminalPicture& picture, TestTerminal& terminal) {
    ComposeCells(picture, PlaceConsole(80, 25), 80, 25);
    terminal.Take(picture.Output);
    picture.Output.clear();
}
} // namespace

// Only the rows written since the last picture are compared with what the
// terminal shows, so every way of setting cells must mark its row: a cell
// set back to what the terminal shows sends nothing; a cell set back to what
// it held two pictures ago, a colour alone, a line feed that scrolls the
// window, a cleared window and a reset console all reach the terminal.
TEST(TerminalDraw, EveryRowWrittenSinceTheLastPictureIsCompared) {
    struct Case {
        const char* What;
        void (*Between)(TerminalPicture&, TestTerminal&); // changes the console, may compose and take a picture
        bool NothingSent;
    };
    const Case cases[] = {
        {"a cell written and written back before the next picture",
         [](TerminalPicture&, TestTerminal&) {
             SetCell(10, 5, 'X', 0x0C);
             SetCell(10, 5, 'A', 0x07);
         },
         true},
        {"a cell changed in one picture and written back in the next",
         [](TerminalPicture& p, TestTerminal& t) {
             SetCell(10, 5, 'X', 0x07);
             Show(p, t);
             SetCell(10, 5, 'A', 0x07);
         },
         false},
        {"a row changed by its colour alone", [](TerminalPicture&, TestTerminal&) { SetCell(10, 5, 'A', 0x0E); },
         false},
        {"a blank changed by its background alone",
         [](TerminalPicture&, TestTerminal&) { SetCell(30, 9, ' ', 0x60); }, false},
        {"a window scrolled by a line feed on its last row",
         [](TerminalPicture&, TestTerminal&) {
             SetWindow(5, 4, 40, 9);
             GotoXY(1, 6);
             WriteChar(10);
             SetWindow(1, 1, 80, 25);
         },
         false},
        {"a window cleared in another colour",
         [](TerminalPicture&, TestTerminal&) {
             SetWindow(1, 5, 80, 6);
             SetTextAttr(0x1F);
             ClearWindow();
             SetWindow(1, 1, 80, 25);
         },
         false},
        {"the console reset", [](TerminalPicture&, TestTerminal&) { ConsoleReset(); }, false},
    };
    DescribedTerminal described("xterm-256color");
    ASSERT_TRUE(described.Ready());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TerminalPicture picture = PreparedPicture(true, true);
        TestTerminal terminal(80, 25, false, false);
        ConsoleReset();
        SetCell(10, 5, 'A', 0x07);
        SetCell(30, 9, ' ', 0x07);
        SetCell(12, 5, 'B', 0x0C);
        SetCell(10, 6, 'C', 0x07);
        Show(picture, terminal);
        c.Between(picture, terminal);
        ComposeCells(picture, PlaceConsole(80, 25), 80, 25);
        EXPECT_EQ(picture.Output.empty(), c.NothingSent);
        terminal.Take(picture.Output);
        picture.Output.clear();
        EXPECT_TRUE(ShowsTheConsole(terminal, picture, PlaceConsole(80, 25), false));
    }
}
