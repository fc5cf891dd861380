#pragma once
// How the attribute byte of a cell (background x 16 + text colour, blink in
// the top bit) becomes the colours and attributes of a terminal cell.
//
// DOS numbers its colours blue 1, green 2, cyan 3, red 4, magenta 5, brown 6,
// while terminals number them red 1, green 2, yellow 3, blue 4, magenta 5,
// cyan 6: the two orders differ, so every colour goes through AnsiColour.
#include <cstdint>

// How many text colours the terminal gives the console: 16 (bright colours
// are colours 8..15), 8 (bright colours are bold) or 0 (no colours at all).
enum TerminalPalette { NoColours = 0, EightColours = 8, SixteenColours = 16 };

// The palette a terminal of `colours` colours and `pairs` colour pairs
// supports: curses needs a pair for every text colour on every background.
TerminalPalette PaletteFor(int colours, int pairs);

// The terminal's number (curses COLOR_...) of a DOS colour 0..15.
short AnsiColour(int dosColour);

// A cell as the terminal shows it: its colours as the terminal numbers
// them (-1 where the palette has no colours), and its attributes.
struct CellLook {
    short Foreground;
    short Background;
    bool Bold;    // a bright text colour where the palette has only 8
    bool Blink;
    bool Reverse; // a coloured background where there are no colours
};
CellLook LookOfAttribute(uint8_t attr, TerminalPalette palette);
