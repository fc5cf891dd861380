#include "ui/TerminalColours.h"

#include <curses.h>

namespace {
constexpr short AnsiOfDos[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
constexpr int LightGreyOnBlack = 7; // its index, background x palette + text colour
} // namespace

TerminalPalette PaletteFor(int colours, int pairs) {
    if (colours >= 16 && pairs >= 16 * 8) return SixteenColours;
    if (colours >= 8 && pairs >= 8 * 8) return EightColours;
    return NoColours;
}

short AnsiColour(int dosColour) {
    short base = AnsiOfDos[dosColour & 7];
    return static_cast<short>(dosColour & 8 ? base + 8 : base);
}

PairNumbering NumberingFor(TerminalPalette palette, int pairs) {
    return pairs > palette * 8 ? PairNumbering::FromOne : PairNumbering::FromZero;
}

// From zero, light grey on black takes pair 0 and the pairs below it move up
// by one, so that a terminal with exactly palette x 8 pairs (pair 0
// included) has room for every combination.
short ColourPairFor(int foreground, int background, TerminalPalette palette, PairNumbering numbering) {
    int index = (background & 7) * palette + (foreground & (palette - 1));
    if (numbering == PairNumbering::FromOne) return static_cast<short>(index + 1);
    if (index == LightGreyOnBlack) return 0;
    return static_cast<short>(index < LightGreyOnBlack ? index + 1 : index);
}

CellLook LookOfAttribute(uint8_t attr, TerminalPalette palette, PairNumbering numbering) {
    int foreground = attr & 0x0F;
    int background = (attr >> 4) & 7;
    CellLook look{};
    look.Blink = (attr & 0x80) != 0;
    look.Bold = foreground >= 8 && palette != SixteenColours;
    if (palette == NoColours)
        look.Reverse = background != 0;
    else
        look.Pair = ColourPairFor(palette == SixteenColours ? foreground : foreground & 7,
                                  background, palette, numbering);
    return look;
}
