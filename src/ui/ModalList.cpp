// The modal list every chooser is built on: its drawing and its key loop.
#include "ui/ModalList.h"

#include "ui/ScreenKit.h"

namespace {
// Shades every row in use, then writes the mark over the row the Mark rule gives, so light grey
// stays set afterwards.
void DrawPositionMark(const ModalList& list) {
    const int x = list.Place.X + list.Place.Width + 1;
    SetTextColor(LightGrey);
    for (int r = 0; r < list.Cursor.Shown; ++r) WriteAt(x, list.Place.Y + r, "\xB1");
    WriteAt(x, list.Place.Y + list.Mark(list.Cursor), "\x04");
}

void LeaveWithEsc() {
    SetTextBackground(Black);
    SetTextColor(LightGrey);
}
} // namespace

int ProportionalMarkRow(const ListCursor& cursor) {
    // With more than one entry, Sel scales to the rows: 10 rows over 50 entries put Sel 24 on row
    // 9 * 24 / 49 = 4 and Sel 49 on row 9. Zero or one entry keeps the mark on row 0 and avoids
    // dividing by zero.
    return cursor.Count > 1 ? (cursor.Shown - 1) * cursor.Sel / (cursor.Count - 1) : 0;
}

void DrawModalList(const ModalList& list) {
    const ListCursor& c = list.Cursor;
    const ModalListPlace& at = list.Place;
    SetTextBackground(Brown);
    SetTextColor(Yellow);
    for (int r = 0; r < c.Shown; ++r) WriteAt(at.X, at.Y + r, list.Entries[static_cast<size_t>(c.Top + r)]);
    // An empty list has no bar to draw.
    if (c.Count > 0) {
        const int bar = c.Sel == list.BlinkingEntry ? White + Blinking : White;
        WriteAt(at.X, at.Y + c.Sel - c.Top, bar, list.Entries[static_cast<size_t>(c.Sel)]);
    }
    SetTextColor(Yellow);
    if (list.Mark) DrawPositionMark(list);
}

std::optional<int> RunModalList(ModalList& list) {
    for (;;) {
        DrawModalList(list);
        const KeyEvent key = ReadKeyEvent();
        if (key.Char == KeyEnter) {
            return list.Cursor.Sel;
        } else if (key.Char == KeyEsc) {
            LeaveWithEsc();
            return std::nullopt;
        } else if (list.OtherKeys && list.OtherKeys(list, key)) {
            continue;
        } else if (IsExtended(key)) {
            MoveListCursor(list.Cursor, key.Scan);
        }
    }
}
