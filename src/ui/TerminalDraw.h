#pragma once
// Drawing the console's cells through curses: where the 80 x 25 cells sit on
// a terminal of any size, and how each cell becomes what curses sends, with
// as few colour changes as the cells allow.
#include <curses.h>

#include "ui/Console.h"
#include "ui/TerminalColours.h"

// Where the console sits on the terminal, 0-based: centred on a larger
// terminal; Fits is false on one too small to show it.
struct ConsolePlacement {
    bool Fits;
    int Top;
    int Left;
};
ConsolePlacement PlaceConsole(int columns, int lines);
bool SamePlacement(ConsolePlacement a, ConsolePlacement b);
// The terminal row (0-based) that shows console row y (1-based). Drawing
// goes through here, one console row at a time, so that a placement may
// leave a row out.
int TerminalRowOf(ConsolePlacement placement, int y);

// A blank cell shows only its background, so it may take the text colour
// (and blinking, where blinking is real blinking) of its neighbour: of the
// cell before it where that has the same background, else of the first cell
// after it with the same background that is not blank. Runs of one colour
// then go to the terminal without a colour change for each blank between
// them. The result depends on the row alone, so unchanged rows stay unchanged.
void DrawnRow(const ScreenCell (&row)[ScreenColumns], bool realBlink, ScreenCell (&drawn)[ScreenColumns]);

// What the terminal shows of the console as curses holds it. Invariants:
// when ShownValid, Shown[y][x] is the drawn form (DrawnRow) of the cell that
// stdscr holds at the terminal place of console cell (x + 1, y + 1) under
// Placement; Pairs was chosen with Palette.
struct TerminalPicture {
    TerminalPalette Palette;
    PairNumbering Pairs;
    attr_t BlinkLook; // blink, or the terminal's substitute for it
    bool Unicode;     // characters go out as Unicode, else ASCII and line drawing
    ConsolePlacement Placement;
    ScreenCell Shown[ScreenRows][ScreenColumns];
    bool ShownValid;
};

// Once curses runs on the terminal: the colour pairs and the look of
// blinking cells. Unicode is set by the caller.
void PrepareColours(TerminalPicture& picture);
// Hands every cell whose drawn form changed to stdscr (all of them when the
// picture is not valid or the placement moved), without refreshing.
void DrawCells(TerminalPicture& picture, ConsolePlacement placement);
