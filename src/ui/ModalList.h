#pragma once
// The one modal list of the screen kit: a column of entries, yellow on brown,
// seen through a window of rows, with a white bar on the highlighted entry
// and, beside some lists, a position mark on a shaded column. The list keys
// move the bar; Enter picks the highlighted entry and Esc leaves. Every
// chooser (the type chooser, the value-change lists, the module file
// chooser) is one.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/Keys.h"
#include "ui/ListCursor.h"

// Where the list stands: the first cell of its first row, and how wide an
// entry is. A position mark stands one column past the entries.
struct ModalListPlace {
    int X, Y;
    int Width;
};

// The row of the position mark in the window (0 is the first row) for a
// list cursor.
using PositionMarkRule = int (*)(const ListCursor&);

// Invariants: Cursor.Count is the number of entries, every one Place.Width
// characters; Cursor keeps the invariants of ListCursor, its window being
// the rows the list may use. BlinkingEntry is an entry's index or -1.
struct ModalList {
    std::vector<std::string> Entries;
    ModalListPlace Place;
    ListCursor Cursor;
    PositionMarkRule Mark = nullptr; // no mark beside the list
    int BlinkingEntry = -1;          // the entry whose bar blinks, to draw the eye to it
    // A chooser with keys of its own gets every key but Enter and Esc first;
    // it may change the entries and the cursor, and returns whether it took
    // the key (else the list keys move the bar).
    std::function<bool(ModalList&, const KeyEvent&)> OtherKeys = nullptr;
};

// The mark goes down the rows in proportion to the bar's place in the list:
// the first entry on the first row, the last entry on the last row.
int ProportionalMarkRow(const ListCursor& cursor);

// Draws the rows in use, the bar and the mark. The list's yellow on brown is
// left set, or light grey on brown after a mark.
void DrawModalList(const ModalList& list);

// Draws the list and reads keys until Enter, which returns the highlighted
// entry, or Esc, which returns nothing and leaves light grey on black set.
// Other keys go to OtherKeys, when given, or do nothing. The cursor stays
// where the user left it, so that a caller that refuses the choice can run
// the list again.
std::optional<int> RunModalList(ModalList& list);
