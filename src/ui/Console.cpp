// The text console: the 80 x 25 cells with their colours, the output window
// and cursor, over the back-end that shows them.
#include "ui/Console.h"

#include <algorithm>
#include <string>
#include <utility>

#include "ui/ConsoleBackend.h"

// The console's whole state. Invariants: the window lies on the screen with
// x1 <= x2 and y1 <= y2; the cursor lies inside the window; every row whose
// cells were set since the back-end last took the marks has its bit (y - 1)
// in RowsWritten.
namespace {
// Con is the only instance, and as a namespace-scope object it starts zeroed, so Open is false and
// Following is null before ConsoleOpen. ConsoleReset sets neither of these two fields.
struct ConsoleState {
    ScreenCell Cells[ScreenRows][ScreenColumns];
    int WindowX1, WindowY1, WindowX2, WindowY2;
    int CursorX, CursorY; // absolute
    uint8_t Attr;
    bool CursorShown;
    bool Open;
    int SpareRow; // 0, or the row a 24-row terminal leaves out
    FollowRowsWith* Following; // the innermost screen that follows the rows, or null
    uint32_t RowsWritten;
};
ConsoleState Con;

// The low 25 bits set, one per screen row.
constexpr uint32_t AllRows = (1u << ScreenRows) - 1;

// Rows y1..y2 (1-based) of the screen.
uint32_t RowsFromTo(int y1, int y2) { return (AllRows >> (ScreenRows - (y2 - y1 + 1))) << (y1 - 1); }

// Each window row y takes the cells of row y + 1, but only within the window's columns, and the
// bottom window row is blanked in the current pen. Every window row is marked because every one
// may have changed. Example: with a window on rows 3..5, row 3 gets row 4, row 4 gets row 5, and
// row 5 goes blank.
void ScrollWindowUp() {
    Con.RowsWritten |= RowsFromTo(Con.WindowY1, Con.WindowY2);
    for (int y = Con.WindowY1; y < Con.WindowY2; ++y)
        for (int x = Con.WindowX1; x <= Con.WindowX2; ++x)
            Con.Cells[y - 1][x - 1] = Con.Cells[y][x - 1];
    for (int x = Con.WindowX1; x <= Con.WindowX2; ++x)
        Con.Cells[Con.WindowY2 - 1][x - 1] = {' ', Con.Attr};
}

// The column is left alone. At the bottom row the window scrolls and the cursor stays on that row.
void NextRow() {
    if (Con.CursorY < Con.WindowY2)
        ++Con.CursorY;
    else
        ScrollWindowUp();
}
} // namespace

// Every row is marked so that the back-end compares the whole screen after a reset.
void ConsoleReset() {
    Con.Attr = LightGrey;
    for (auto& row : Con.Cells)
        for (auto& cell : row) cell = {' ', LightGrey};
    Con.RowsWritten = AllRows;
    Con.WindowX1 = 1;
    Con.WindowY1 = 1;
    Con.WindowX2 = ScreenColumns;
    Con.WindowY2 = ScreenRows;
    Con.CursorX = 1;
    Con.CursorY = 1;
    Con.CursorShown = true;
    Con.SpareRow = 0;
}

// Open is set only after the back-end is prepared, so before that a bell from WriteChar does not
// reach it.
void ConsoleOpen() {
    ConsoleReset();
    BackendOpen();
    Con.Open = true;
}

void ConsoleClose() {
    // Cleared before the back-end closes, so later bells are dropped.
    Con.Open = false;
    BackendClose();
}

void SetWindow(int x1, int y1, int x2, int y2) {
    // A rejected window changes nothing, not even the cursor. An accepted one moves the cursor to
    // its top-left cell, which keeps the cursor inside the window. No cells are cleared.
    if (x1 < 1 || y1 < 1 || x2 > ScreenColumns || y2 > ScreenRows || x1 > x2 || y1 > y2) return;
    Con.WindowX1 = x1;
    Con.WindowY1 = y1;
    Con.WindowX2 = x2;
    Con.WindowY2 = y2;
    Con.CursorX = x1;
    Con.CursorY = y1;
}

void ClearWindow() {
    Con.RowsWritten |= RowsFromTo(Con.WindowY1, Con.WindowY2);
    for (int y = Con.WindowY1; y <= Con.WindowY2; ++y)
        for (int x = Con.WindowX1; x <= Con.WindowX2; ++x) Con.Cells[y - 1][x - 1] = {' ', Con.Attr};
    Con.CursorX = Con.WindowX1;
    Con.CursorY = Con.WindowY1;
}

void GotoXY(int x, int y) {
    // Example: with the window's corner at (11, 5), GotoXY(3, 2) puts the cursor at absolute (13,
    // 6).
    int ax = Con.WindowX1 + x - 1;
    int ay = Con.WindowY1 + y - 1;
    if (x < 1 || y < 1 || ax > Con.WindowX2 || ay > Con.WindowY2) return;
    Con.CursorX = ax;
    Con.CursorY = ay;
}

int WhereX() { return Con.CursorX - Con.WindowX1 + 1; }
int WhereY() { return Con.CursorY - Con.WindowY1 + 1; }

void SetTextColor(int colour) {
    // Example: 143 gives 0x0F | 0x80, blinking white, and 20 gives 4 | 0x80, blinking red. The
    // background bits 0x70 are kept, while the old blink bit is replaced.
    uint8_t fg = colour > 15 ? uint8_t((colour & 0x0F) | 0x80) : uint8_t(colour & 0x0F);
    Con.Attr = uint8_t((Con.Attr & 0x70) | fg);
}

// The blink bit and the text colour (mask 0x8F) are kept. Only the low three bits of colour count,
// so 9 gives blue.
void SetTextBackground(int colour) { Con.Attr = uint8_t((Con.Attr & 0x8F) | ((colour & 7) << 4)); }

uint8_t GetTextAttr() { return Con.Attr; }
void SetTextAttr(uint8_t attr) { Con.Attr = attr; }

void WriteChar(uint8_t c) {
    // The control codes mark no row. 8 moves back without erasing, and 10 keeps the column.
    switch (c) {
    case 7:
        if (Con.Open) BackendBell();
        return;
    case 8:
        if (Con.CursorX > Con.WindowX1) --Con.CursorX;
        return;
    case 10:
        NextRow();
        return;
    case 13:
        Con.CursorX = Con.WindowX1;
        return;
    default:
        Con.Cells[Con.CursorY - 1][Con.CursorX - 1] = {c, Con.Attr};
        Con.RowsWritten |= 1u << (Con.CursorY - 1);
        // Writing the window's last column wraps to its start, and on the bottom row this scrolls
        // the window.
        if (++Con.CursorX > Con.WindowX2) {
            Con.CursorX = Con.WindowX1;
            NextRow();
        }
    }
}

void WriteText(std::string_view text) {
    for (char c : text) WriteChar(static_cast<uint8_t>(c));
}

// The sign counts as a digit: -3 in width 4 writes two spaces and then "-3". A width narrower than
// the number cuts nothing.
void WriteNumber(long long n, int width) {
    std::string digits = std::to_string(n);
    for (int i = static_cast<int>(digits.size()); i < width; ++i) WriteChar(' ');
    WriteText(digits);
}

namespace {
void KeepBackdrop(FollowRowsWith& f) {
    std::copy(&Con.Cells[0][0], &Con.Cells[0][0] + ScreenRows * ScreenColumns, &f.Backdrop[0][0]);
    f.Rows = ShownRows();
}

bool SameCell(const ScreenCell& a, const ScreenCell& b) { return a.Char == b.Char && a.Attr == b.Attr; }

// The screen laid out again under the dialog open on it; the console's
// pen, cursor and window are the dialog's again afterwards.
void FollowRows(FollowRowsWith& f) {
    // The whole state is copied before LayOut redraws. The cells that differ from the backdrop
    // taken at the last wait are the dialog's own, and they are put back over the new layout. The
    // backdrop is taken again after LayOut and before the cells are put back, so it holds the
    // screen without the dialog. SpareRow is not restored, so the new layout's spare row stays.
    const ConsoleState dialog = Con;
    ScreenCell before[ScreenRows][ScreenColumns];
    std::copy(&f.Backdrop[0][0], &f.Backdrop[0][0] + ScreenRows * ScreenColumns, &before[0][0]);
    f.LayOut();
    KeepBackdrop(f);
    Con.RowsWritten = AllRows;
    for (int y = 0; y < ScreenRows; ++y)
        for (int x = 0; x < ScreenColumns; ++x)
            if (!SameCell(dialog.Cells[y][x], before[y][x])) Con.Cells[y][x] = dialog.Cells[y][x];
    Con.WindowX1 = dialog.WindowX1;
    Con.WindowY1 = dialog.WindowY1;
    Con.WindowX2 = dialog.WindowX2;
    Con.WindowY2 = dialog.WindowY2;
    Con.CursorX = dialog.CursorX;
    Con.CursorY = dialog.CursorY;
    Con.Attr = dialog.Attr;
    Con.CursorShown = dialog.CursorShown;
}
} // namespace

FollowRowsWith::FollowRowsWith(std::function<void()> layOut)
    : LayOut(std::move(layOut)), Rows(ShownRows()), Backdrop{}, Outer(Con.Following) {
    KeepBackdrop(*this);
    Con.Following = this;
}

FollowRowsWith::~FollowRowsWith() { Con.Following = Outer; }

// A change of the rows ends the back-end's wait by itself: the dialog's wait
// sleeps until a key or a resize comes.
KeyEvent ReadKeyEvent() {
    // The wait has no descriptor and no clock. A NoKey comes only when the wait ends without a
    // key, and the screen is laid out again only when the rows differ from those it was last laid
    // out for.
    FollowRowsWith* following = Con.Following;
    if (following == nullptr) return BackendReadKey();
    for (;;) {
        const KeyEvent key = BackendReadKeyWatching(-1, -1, true);
        if (IsKey(key)) return key;
        if (ShownRows() != following->Rows) FollowRows(*following);
    }
}

KeyEvent ReadKeyEventWithin(int milliseconds) { return BackendReadKeyWithin(milliseconds); }

KeyEvent ReadKeyEventChecking(int milliseconds, const std::function<bool()>& check) {
    return ReadKeyEventWatching(-1, milliseconds, check);
}

KeyEvent ReadKeyEventWatching(int watch, int milliseconds, const std::function<bool()>& check) {
    // This is the backdrop that FollowRows later compares against.
    if (Con.Following) KeepBackdrop(*Con.Following);
    const int rows = ShownRows();
    bool show = true;
    for (;;) {
        const KeyEvent key = BackendReadKeyWatching(watch, milliseconds, show);
        if (IsKey(key)) return key;
        const bool found = check();
        if (found || ShownRows() != rows) return NoKey;
        // After a check that found nothing, the screen is not shown again.
        show = false;
    }
}

bool KeyWaiting() { return BackendKeyWaiting(); }

void SetCursorHidden(bool hidden) { Con.CursorShown = !hidden; }

const ScreenCell& CellAt(int x, int y) { return Con.Cells[y - 1][x - 1]; }

uint32_t TakeRowsWritten() {
    const uint32_t rows = Con.RowsWritten;
    Con.RowsWritten = 0;
    return rows;
}
int CursorColumn() { return Con.CursorX; }
int CursorRow() { return Con.CursorY; }
bool IsCursorVisible() { return Con.CursorShown; }

int ShownRows() { return BackendShownRows(); }

// A row outside 1..25 counts as none.
void SetSpareRow(int row) { Con.SpareRow = row >= 1 && row <= ScreenRows ? row : 0; }
int SpareRow() { return Con.SpareRow; }

// Example with spare row 10: row 5 gives 5, row 10 gives 0, and row 25 gives 24.
int ShownRowOf(int y, int spareRow) {
    if (spareRow == 0 || y < spareRow) return y;
    return y == spareRow ? 0 : y - 1;
}
