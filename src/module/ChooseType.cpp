/*
 * Lets the user pick a variable type from a scrolling list. The first five entries are numeric
 * types, shown by their size and range, and the rest are text types, shown by their letter count.
 * Entries count from 1 and map to type codes by a fixed shift, which TypeEntryOf and TypeCodeOf
 * undo. OpenTypeChooser places the first window, MoveTypeChooser moves it by cursor keys, and
 * ChooseType draws and reads keys until Enter or Esc.
 */
#include <algorithm>

#include "module/ModuleScreen.h"
#include "module/ValueCodec.h"
#include "module/VariableDialogs.h"
#include "ui/ScreenKit.h"
#include "text/Text.h"

// An invalid code gives 0, which OpenTypeChooser reads as no starting choice.
int TypeEntryOf(int code) { return IsValidType(code) ? code - FirstType + 1 : 0; }
int TypeCodeOf(int entry) { return entry + FirstType - 1; }

std::string TypeEntryText(int entry) {
    static constexpr const char* Numeric[] = {
        " 4-byte  +/- 2,147,483,648 ", " 2-byte      0 thru 65,535 ", " 2-byte         +/- 32,767 ",
        " 1-byte         0 thru 255 ", " 1-byte            +/- 127 ",
    };
    if (entry >= 1 && entry <= 5) return Numeric[entry - 1];
    int letters = TypeCodeOf(entry);
    // The count is right-aligned in two columns: code 1 gives "  1 letter" and code 12 gives " 12
    // letters".
    std::string text = letters < 10 ? "  " : " ";
    text += std::to_string(letters) + (letters == 1 ? " letter" : " letters");
    return FitText(text, 27);
}

TypeChooserState OpenTypeChooser(int rows, int initialCode) {
    rows = std::clamp(rows, 1, TypeEntries);
    TypeChooserState chooser{1, 5, rows}; // entry 5 is code 0
    int entry = TypeEntryOf(initialCode);
    if (entry > 0) {
        chooser.Selected = entry;
        // The start entry is centred when it can be. With 7 rows half is 3, so entry 2 keeps the
        // top at 1, and an entry within 3 of the last pins the window to the end.
        int half = rows / 2;
        if (entry >= TypeEntries - half)
            chooser.Top = TypeEntries + 1 - rows;
        else if (entry <= half)
            chooser.Top = 1;
        else
            chooser.Top = entry - half;
    }
    return chooser;
}

int PositionMarkRow(const TypeChooserState& chooser) {
    // With 10 rows, Selected 5 gives 900/500 = 1 and Selected 25 gives 900/100 = 9, the last row;
    // Selected must be at least 1.
    return (chooser.Rows - 1) * 100 / (2500 / chooser.Selected);
}

void MoveTypeChooser(TypeChooserState& c, int scan) {
    // lastTop is the top that puts the last entry on the bottom row.
    int lastTop = TypeEntries + 1 - c.Rows;
    switch (scan) {
    case ScanHome: c.Top = c.Selected = 1; break;
    case ScanUp:
        if (c.Selected > c.Top) {
            --c.Selected;
        } else if (c.Top > 1) {
            --c.Top;
            --c.Selected;
        }
        break;
    case ScanPgUp:
        // PgUp first jumps to the window's top row, then pages back a whole window.
        if (c.Selected > c.Top) {
            c.Selected = c.Top;
        } else if (c.Top > c.Rows) {
            c.Top -= c.Rows;
            c.Selected -= c.Rows;
        } else {
            c.Top = c.Selected = 1;
        }
        break;
    case ScanEnd:
        c.Top = lastTop;
        c.Selected = TypeEntries;
        break;
    case ScanDown:
        if (c.Selected < c.Top + c.Rows - 1) {
            ++c.Selected;
        } else if (c.Top < lastTop) {
            ++c.Top;
            ++c.Selected;
        }
        break;
    case ScanPgDn:
        if (c.Selected < c.Top + c.Rows - 1) {
            c.Selected = c.Top + c.Rows - 1;
        } else if (c.Top <= lastTop - c.Rows) {
            c.Top += c.Rows;
            c.Selected += c.Rows;
        } else {
            c.Top = lastTop;
            c.Selected = TypeEntries;
        }
        break;
    default: break;
    }
}

namespace {
void DrawTypeChooser(const TypeChooserState& c, int x, int y) {
    SetTextBackground(Brown);
    SetTextColor(Yellow);
    for (int r = 0; r < c.Rows; ++r) WriteAt(x, y + r, TypeEntryText(c.Top + r));
    WriteAt(x, y + c.Selected - c.Top, White, TypeEntryText(c.Selected));
    SetTextColor(LightGrey);
    for (int r = 0; r < c.Rows; ++r) WriteAt(x + 28, y + r, "\xB1");
    WriteAt(x + 28, y + PositionMarkRow(c), "\x04");
}
} // namespace

int ChooseType(int x, int y, int rows, int initialCode) {
    ClearRect(x, y, 78, y + rows - 1);
    TypeChooserState chooser = OpenTypeChooser(rows, initialCode);
    const int openedOn = chooser.Selected;
    for (;;) {
        DrawTypeChooser(chooser, x, y);
        ReadLastKey();
        // A zero character marks an extended key, whose scan code moves the bar.
        if (LastKey.Char == 0) {
            MoveTypeChooser(chooser, LastKey.Scan);
        } else if (LastKey.Char == KeyEnter) {
            return TypeCodeOf(chooser.Selected);
        } else if (LastKey.Char == KeyEsc) {
            // Esc gives the code of the entry the chooser opened on.
            SetTextBackground(Black);
            SetTextColor(LightGrey);
            return TypeCodeOf(openedOn);
        }
    }
}
