#pragma once
// The text console: an 80 x 25 screen of cells that the program owns, and the
// keyboard. Every screen draws here and nowhere else; a back-end (a real
// terminal, or the headless one of the tests) shows the cells and delivers
// the keys.
//
// Coordinates are 1-based, column first. The output window is a rectangle
// that cursor positions and clearing refer to; writing past its right edge
// wraps to the next row, and passing its bottom-right cell scrolls it up.
#include <cstdint>
#include <functional>
#include <string_view>

#include "ui/Keys.h"

constexpr int ScreenColumns = 80;
constexpr int ScreenRows = 25;

// One cell: a code of the PC character set and its attribute byte
// (background x 16 + text colour, blink in the top bit).
struct ScreenCell {
    uint8_t Char;
    uint8_t Attr;
};

enum Colour : uint8_t {
    Black = 0, Blue, Green, Cyan, Red, Magenta, Brown, LightGrey,
    DarkGrey, LightBlue, LightGreen, LightCyan, LightRed, LightMagenta, Yellow, White,
    Blinking = 128, // added to a text colour: 143 is blinking white
};

void ConsoleOpen();  // start-up: prepares the back-end and resets the screen
void ConsoleClose(); // restores the terminal; safe to call more than once
void ConsoleReset(); // blank light grey on black, full window, cursor visible at (1, 1)

void SetWindow(int x1, int y1, int x2, int y2); // ignored when off the screen or inverted
void ClearWindow();
void GotoXY(int x, int y); // relative to the window; ignored outside it
int WhereX();              // relative to the window
int WhereY();

void SetTextColor(int colour);      // 0..15; above 15: the low four bits, blinking
void SetTextBackground(int colour); // 0..7
uint8_t GetTextAttr();
void SetTextAttr(uint8_t attr);

void WriteChar(uint8_t c); // 7 bell, 8 back, 10 next row, 13 start of row; others shown
void WriteText(std::string_view text);
void WriteNumber(long long n, int width); // right-aligned in width columns

// The one way keys are read: waits for a key and returns it whole.
KeyEvent ReadKeyEvent();
// The same, waiting at most milliseconds: NoKey when no key came in time, so
// that a screen can look at something now and then while the user is idle.
KeyEvent ReadKeyEventWithin(int milliseconds);
// Waits for a key, calling the caller's check every milliseconds while none
// comes (a screen looks at the files it shows while the user is idle).
// Returns the key; NoKey when the check returned true or the rows shown
// (ShownRows) changed meanwhile, for the screen to show what the check
// found or to lay itself out again. Nothing is checked while keys come.
KeyEvent ReadKeyEventChecking(int milliseconds, const std::function<bool()>& check);
// The same, also calling the check whenever the descriptor watch becomes
// readable (-1: none; milliseconds -1: no clock). A check that finds
// nothing does not have the screen shown again: it has not changed.
KeyEvent ReadKeyEventWatching(int watch, int milliseconds, const std::function<bool()>& check);
bool KeyWaiting(); // a key can be read without waiting

// A screen that lays itself out for 25 rows or 24 names, while it runs, the
// procedure that lays it out again for the rows shown now and draws it
// whole. Its dialogs then follow a change of the rows at once: while
// ReadKeyEvent waits, the screen is drawn again under the dialog, and the
// cells the dialog drew (those that differ from the screen as it was when
// it last waited in ReadKeyEventChecking) are put back on top, with the
// cursor, the colours and the window; what was typed stays with the dialog.
// Screens nest: the guard puts back the procedure named before it.
class FollowRowsWith {
public:
    explicit FollowRowsWith(std::function<void()> layOut);
    ~FollowRowsWith();
    FollowRowsWith(const FollowRowsWith&) = delete;
    FollowRowsWith& operator=(const FollowRowsWith&) = delete;

    std::function<void()> LayOut;
    int Rows;                                  // the rows the screen is laid out for
    ScreenCell Backdrop[ScreenRows][ScreenColumns]; // the screen as it last waited for a key
    FollowRowsWith* Outer;
};

void SetCursorHidden(bool hidden);

// A terminal of exactly 24 rows shows the 25 rows less one: the spare row,
// which the screen being shown names because it carries nothing there (0:
// the screen has none, and needs all 25). The rows below it move up one.
int ShownRows(); // 25, or 24 on a terminal of exactly 24 rows
void SetSpareRow(int row); // 1..25, or 0
int SpareRow();
// The row (1-based) of the rows shown that shows screen row y, with the spare
// row left out (0: none is); 0 for the spare row itself.
int ShownRowOf(int y, int spareRow);

// What the back-ends and the tests read.
const ScreenCell& CellAt(int x, int y); // absolute screen position
// The rows whose cells were set since the last call (bit y - 1 for row y),
// a row set to what it held already included; the marks are cleared. The
// terminal back-end compares only these rows with what it shows.
uint32_t TakeRowsWritten();
int CursorColumn();                     // absolute
int CursorRow();
bool IsCursorVisible();
