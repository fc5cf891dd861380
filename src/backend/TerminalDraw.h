#pragma once
// Drawing the console's cells on a terminal: where the 80 x 25 cells sit on
// a terminal of any size, and the bytes that bring the terminal from what it
// shows to what the console holds.
//
// Curses sets the terminal up, reads the keys, clears the screen and shows
// the notice of a terminal too small; the cells themselves are written here,
// in the terminal's own control strings from its description. Curses sends
// both colours at every change of either, and rewrites unchanged coloured
// cells between changed ones; here a change sends only what differs, and an
// unchanged stretch is stepped over or written again, whichever is shorter.
#include <string>
#include <vector>

#include "ui/Console.h"
#include "backend/TerminalColours.h"

// Where the console sits on the terminal, 0-based: centred on a larger
// terminal; Fits is false on one too small to show it. A terminal of exactly
// 24 rows shows it when the screen names a spare row (SpareRow in
// Console.h), which is then left out: SpareRow is 0 on any other terminal.
struct ConsolePlacement {
    bool Fits;
    int Top;
    int Left;
    int SpareRow;
};
ConsolePlacement PlaceConsole(int columns, int lines, int spareRow = 0);
// The console rows a terminal of that size can show: 24 on one of exactly 24
// rows and 80 columns or more, where a screen that names a spare row fits;
// else all 25.
int ConsoleRowsShown(int columns, int lines);
bool SamePlacement(ConsolePlacement a, ConsolePlacement b);
// The terminal row (0-based) that shows console row y (1-based); -1 for the
// spare row, which is not drawn. Drawing goes through here, one console row
// at a time.
int TerminalRowOf(ConsolePlacement placement, int y);

// A blank cell shows only its background, so it may take the text colour
// (and blinking, where blinking is real blinking) of its neighbour: of the
// cell before it where that has the same background, else of the first cell
// after it with the same background that is not blank. Runs of one colour
// then go to the terminal without a colour change for each blank between
// them. The result depends on the row alone, so unchanged rows stay unchanged.
void DrawnRow(const ScreenCell (&row)[ScreenColumns], bool realBlink, ScreenCell (&drawn)[ScreenColumns]);

// The attributes of a terminal cell, as bits.
enum PenAttribute : uint8_t { PenBold = 1, PenBlink = 2, PenUnderline = 4, PenReverse = 8 };

// The control strings the drawing uses, from the terminal's description,
// without padding; empty where the terminal has none. The moves keep their
// parameters, to be filled in when used.
struct TerminalWords {
    std::string CursorAddress; // row, column
    std::string ColumnAddress; // column
    std::string RightCursor;   // how many columns
    std::string RightOne;      // one column
    std::string LeftCursor;    // how many columns
    std::string LeftOne;       // one column
    std::string Down;          // one row down
    std::string Return;        // to the row's first column
    std::string Normal;        // every attribute and colour off
    std::string Attribute[4];  // turns on PenBold, PenBlink, PenUnderline, PenReverse
    std::string AltCharsetOn, AltCharsetOff;
    std::string Foreground[16], Background[16]; // by terminal colour number
    uint8_t NoColourAttributes; // attributes the terminal cannot show on colours
    bool MovesInAttributes;     // the cursor may move while attributes are on
    bool WrapsAtOnce;           // writing the last column moves the cursor on (and
                                // at the bottom-right cell scrolls the screen)
};

// How a cell looks: colours (-1: the terminal's own) and attributes.
struct TerminalLook {
    short Foreground, Background;
    uint8_t Attributes;
};

// What the next character written gets. Known is false when the colours and
// attributes may be anything (curses has written to the terminal);
// AltCharset is 1 when the alternate character set is on, 0 when it is off,
// -1 when either may be.
struct TerminalPen {
    bool Known;
    TerminalLook Look;
    int AltCharset;
};

// The bytes that show one code of the PC character set: UTF-8, or an ASCII
// stand-in, or a letter of the alternate character set.
struct TerminalGlyph {
    char Bytes[4];
    uint8_t Length;
    bool AltCharset;
};

// The moves with their numbers filled in, kept since filling them in is
// most of the work of a picture. Invariant: the tables fit a terminal of
// Columns x Lines (Address by row x Columns + column, the others by column
// or count); an entry is empty until it is first used.
struct TerminalMoves {
    int Columns = 0, Lines = 0;
    std::vector<std::string> Address, ToColumn, Right, Left;
};

// What the terminal shows of the console, and how cells become bytes there.
// Invariants: Looks[a] and Glyphs[c] are how attribute a and code c are
// shown, worked out from Words and Palette; when ShownValid, the terminal,
// once Output is written, shows at the place of console cell (x + 1, y + 1)
// under Placement a cell that looks as Shown[y][x] does (a blank may have
// been written with another text colour); Pen and CursorRow/CursorColumn
// (-1: unknown) are the terminal's state at the end of Output, unknown
// when curses wrote last.
struct TerminalPicture {
    TerminalWords Words;
    TerminalPalette Palette;
    bool RealBlink; // blinking cells blink, rather than being underlined or reversed
    bool Unicode;   // characters go out as UTF-8, else ASCII and line drawing
    bool LineFeedKeepsColumn; // the terminal's driver adds no carriage return
    TerminalLook Looks[256];
    TerminalGlyph Glyphs[256];
    ConsolePlacement Placement;
    ScreenCell Shown[ScreenRows][ScreenColumns];
    bool ShownValid;
    TerminalPen Pen;
    int CursorRow, CursorColumn;
    int TerminalColumns, TerminalLines;
    TerminalMoves Moves;
    std::string Output;
};

// Once curses runs on the terminal: the palette (and curses' own colours for
// what it clears), the control strings, and the looks and glyphs. Unicode
// and LineFeedKeepsColumn are set by the caller.
void PrepareDrawing(TerminalPicture& picture);
// Appends to Output what brings the terminal to the console's cells under
// the placement on a terminal of the given size: every cell whose drawn form
// (DrawnRow) no longer looks as the terminal shows it, every cell when the
// picture is not valid (the terminal has just been cleared). Only the rows
// written since the last picture are compared (TakeRowsWritten): one
// picture at a time follows the console. The cells go
// out grouped by their background, so that a background is set once.
void ComposeCells(TerminalPicture& picture, ConsolePlacement placement, int columns, int lines);
// Appends the move of the cursor to a terminal cell (0-based).
void ComposeCursorAt(TerminalPicture& picture, int row, int column);
// Appends what leaves the terminal as curses last left it, before curses
// writes to it again: light grey on black (curses' pair 0), no attributes,
// the normal character set, the cursor in the top left corner (where the
// back-end has curses leave it), whatever the drawing believes the terminal
// shows. Nothing before the first cells are composed: then only curses has
// written.
void ComposeTerminalForCurses(TerminalPicture& picture);
// Curses has written to the terminal: its pen and cursor are unknown.
void ForgetTerminalState(TerminalPicture& picture);
