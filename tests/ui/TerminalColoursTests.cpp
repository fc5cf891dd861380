/*
 * These tests check how DOS colour numbers and attribute bytes turn into curses-style terminal
 * colours. AnsiColour reorders the sixteen numbers. PaletteFor picks sixteen, eight or no colours
 * from the terminal's colour and pair counts, and NumberingFor decides whether pair numbers start
 * at one or at zero. ColourPairFor gives each foreground and background its own pair under that
 * palette and numbering. LookOfAttribute splits an attribute byte into a pair plus bold, blink and
 * reverse flags.
 */
#include <gtest/gtest.h>

#include <set>

#include "ui/TerminalColours.h"

// Terminal colour numbers: 0 black, 1 red, 2 green, 3 yellow, 4 blue,
// 5 magenta, 6 cyan, 7 white; 8..15 their bright forms.
TEST(TerminalColours, DosOrderBecomesTerminalOrder) {
    // Bits 0 and 2 swap while bit 3 stays: DOS 1 becomes 4 and DOS 3 becomes 6, and 9 becomes 12.
    const short expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int dos = 0; dos < 16; ++dos) EXPECT_EQ(AnsiColour(dos), expected[dos]) << "DOS colour " << dos;
}

// 256 pairs are enough for sixteen colours but 64 are not. Eight colours manage with 64 pairs,
// while 32 pairs give no colours at all.
TEST(TerminalColours, PaletteFollowsColoursAndPairs) {
    EXPECT_EQ(PaletteFor(256, 65536), SixteenColours);
    EXPECT_EQ(PaletteFor(16, 256), SixteenColours);
    EXPECT_EQ(PaletteFor(16, 64), EightColours) << "too few pairs for sixteen text colours";
    EXPECT_EQ(PaletteFor(8, 64), EightColours);
    EXPECT_EQ(PaletteFor(8, 32), NoColours);
    EXPECT_EQ(PaletteFor(0, 0), NoColours);
}

// Every text colour on every background has a pair of its own. Numbered from
// one, no cell needs pair 0; from zero, the pairs fit in the palette x 8
// pairs a terminal has, pair 0 included, and light grey on black is pair 0.
TEST(TerminalColours, PairsAreDistinctAndFit) {
    // The palette value doubles as its colour count, 8 or 16, both in the loop bound and in
    // palette * 8.
    for (TerminalPalette palette : {EightColours, SixteenColours})
        for (PairNumbering numbering : {PairNumbering::FromOne, PairNumbering::FromZero}) {
            const int first = numbering == PairNumbering::FromOne ? 1 : 0;
            std::set<short> pairs;
            for (int background = 0; background < 8; ++background)
                for (int foreground = 0; foreground < palette; ++foreground) {
                    short pair = ColourPairFor(foreground, background, palette, numbering);
                    // For example, sixteen colours numbered from one must stay within 1 to 128.
                    EXPECT_TRUE(pair >= first && pair < first + palette * 8) << foreground << " on " << background;
                    pairs.insert(pair);
                }
            EXPECT_EQ(pairs.size(), static_cast<size_t>(palette * 8));
            if (numbering == PairNumbering::FromZero) {
                EXPECT_EQ(ColourPairFor(7, 0, palette, numbering), 0) << "light grey on black is the default pair";
            }
        }
}

// Sixteen colours use 128 pairs, so a terminal with 256 has one to spare and starts at one; with
// exactly 128 it starts at zero. Eight colours use 64 pairs, so 64 means zero and 65 means one.
TEST(TerminalColours, PairZeroIsLeftUnusedWhereAPairIsToSpare) {
    EXPECT_EQ(NumberingFor(SixteenColours, 256), PairNumbering::FromOne);
    EXPECT_EQ(NumberingFor(SixteenColours, 128), PairNumbering::FromZero);
    EXPECT_EQ(NumberingFor(EightColours, 64), PairNumbering::FromZero) << "the 8-colour xterm";
    EXPECT_EQ(NumberingFor(EightColours, 65), PairNumbering::FromOne);
}

TEST(TerminalColours, AttributeBytesBecomeLooks) {
    constexpr PairNumbering Zero = PairNumbering::FromZero;
    struct Case {
        uint8_t Attr;
        TerminalPalette Palette;
        short Pair;
        bool Bold, Blink, Reverse;
    };
    // In 0x1E, the high nibble 1 is the background and 0xE (14) the foreground. With eight
    // colours, 14 becomes 6 plus bold. In 0xCF, bit 7 gives blink, leaving background 4 on
    // foreground 15. With no colours, 0x4F gets bold and reverse on pair 0.
    const Case cases[] = {
        {0x07, SixteenColours, ColourPairFor(7, 0, SixteenColours, Zero), false, false, false},
        {0x1E, SixteenColours, ColourPairFor(14, 1, SixteenColours, Zero), false, false, false},
        {0x1E, EightColours, ColourPairFor(6, 1, EightColours, Zero), true, false, false}, // yellow: bold brown
        {0xCF, SixteenColours, ColourPairFor(15, 4, SixteenColours, Zero), false, true, false},
        {0x87, EightColours, ColourPairFor(7, 0, EightColours, Zero), false, true, false},
        {0x4F, NoColours, 0, true, false, true},
        {0x07, NoColours, 0, false, false, false},
    };
    for (const Case& c : cases) {
        // Every case uses numbering from zero, the same numbering the expected pairs were built
        // with.
        CellLook look = LookOfAttribute(c.Attr, c.Palette, Zero);
        EXPECT_EQ(look.Pair, c.Pair) << std::hex << int(c.Attr) << " palette " << std::dec << c.Palette;
        EXPECT_EQ(look.Bold, c.Bold) << std::hex << int(c.Attr);
        EXPECT_EQ(look.Blink, c.Blink) << std::hex << int(c.Attr);
        EXPECT_EQ(look.Reverse, c.Reverse) << std::hex << int(c.Attr);
    }
}
