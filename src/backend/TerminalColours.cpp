// How the sixteen DOS colours become the terminal's colours and attributes,
// for as many colours and colour pairs as the terminal has.
#include "backend/TerminalColours.h"

#include <curses.h>

namespace {
constexpr short AnsiOfDos[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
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

CellLook LookOfAttribute(uint8_t attr, TerminalPalette palette) {
    int foreground = attr & 0x0F;
    int background = (attr >> 4) & 7;
    CellLook look{-1, -1, false, false, false};
    look.Blink = (attr & 0x80) != 0;
    look.Bold = foreground >= 8 && palette != SixteenColours;
    if (palette == NoColours) {
        look.Reverse = background != 0;
        return look;
    }
    look.Foreground = AnsiColour(palette == SixteenColours ? foreground : foreground & 7);
    look.Background = AnsiColour(background);
    return look;
}
