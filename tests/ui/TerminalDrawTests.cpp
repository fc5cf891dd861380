#include <gtest/gtest.h>

#include <string>

#include "ui/TerminalDraw.h"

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
