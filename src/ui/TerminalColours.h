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
// supports: every text colour on every background needs a pair.
TerminalPalette PaletteFor(int colours, int pairs);

// The terminal's number (curses COLOR_...) of a DOS colour 0..15.
short AnsiColour(int dosColour);

// How the colour pairs are numbered. Curses resets every attribute and sends
// the terminal's default colours whenever it returns to pair 0, so where the
// terminal has a pair to spare, no cell uses pair 0 and the pairs run from 1
// to palette x 8; else they run from 0 to palette x 8 - 1, and light grey on
// black, which the back-end declares as the default pair, takes pair 0.
enum class PairNumbering { FromOne, FromZero };
PairNumbering NumberingFor(TerminalPalette palette, int pairs);

// The colour pair for a text colour on a background in a palette.
short ColourPairFor(int foreground, int background, TerminalPalette palette, PairNumbering numbering);

struct CellLook {
    short Pair;
    bool Bold;    // a bright text colour where the palette has only 8
    bool Blink;
    bool Reverse; // a coloured background where there are no colours
};
CellLook LookOfAttribute(uint8_t attr, TerminalPalette palette, PairNumbering numbering);
