// DOS colours and attribute bytes as terminal colours, for terminals of 8,
// 16 and more colours.
#include <gtest/gtest.h>

#include "backend/TerminalColours.h"

// Terminal colour numbers: 0 black, 1 red, 2 green, 3 yellow, 4 blue,
// 5 magenta, 6 cyan, 7 white; 8..15 their bright forms.
TEST(TerminalColours, DosOrderBecomesTerminalOrder) {
    const short expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int dos = 0; dos < 16; ++dos) EXPECT_EQ(AnsiColour(dos), expected[dos]) << "DOS colour " << dos;
}

TEST(TerminalColours, PaletteFollowsColoursAndPairs) {
    EXPECT_EQ(PaletteFor(256, 65536), SixteenColours);
    EXPECT_EQ(PaletteFor(16, 256), SixteenColours);
    EXPECT_EQ(PaletteFor(16, 64), EightColours) << "too few pairs for sixteen text colours";
    EXPECT_EQ(PaletteFor(8, 64), EightColours);
    EXPECT_EQ(PaletteFor(8, 32), NoColours);
    EXPECT_EQ(PaletteFor(0, 0), NoColours);
}

// Terminal colour numbers as above: yellow is bright brown (11), white 15.
TEST(TerminalColours, AttributeBytesBecomeLooks) {
    struct Case {
        uint8_t Attr;
        TerminalPalette Palette;
        short Foreground, Background;
        bool Bold, Blink, Reverse;
    };
    const Case cases[] = {
        {0x07, SixteenColours, 7, 0, false, false, false},
        {0x1E, SixteenColours, 11, 4, false, false, false},
        {0x1E, EightColours, 3, 4, true, false, false}, // yellow: bold brown
        {0xCF, SixteenColours, 15, 1, false, true, false},
        {0x87, EightColours, 7, 0, false, true, false},
        {0x4F, NoColours, -1, -1, true, false, true},
        {0x07, NoColours, -1, -1, false, false, false},
    };
    for (const Case& c : cases) {
        CellLook look = LookOfAttribute(c.Attr, c.Palette);
        EXPECT_EQ(look.Foreground, c.Foreground) << std::hex << int(c.Attr) << " palette " << std::dec << c.Palette;
        EXPECT_EQ(look.Background, c.Background) << std::hex << int(c.Attr) << " palette " << std::dec << c.Palette;
        EXPECT_EQ(look.Bold, c.Bold) << std::hex << int(c.Attr);
        EXPECT_EQ(look.Blink, c.Blink) << std::hex << int(c.Attr);
        EXPECT_EQ(look.Reverse, c.Reverse) << std::hex << int(c.Attr);
    }
}
