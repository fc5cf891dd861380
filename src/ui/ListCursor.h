#pragma once
// The highlight bar of a list seen through a window of rows: the games list,
// the module file chooser and the file picker move it with the same keys and
// the same rules.
#include <cstdint>

// Top is the entry on the first row, Sel the highlighted entry, Shown the
// rows in use, Count the entries in the list.
// Invariants (kept by every move): Shown = min(Count, rows of the window);
// Top <= Sel < Top + Shown and 0 <= Top <= Count - Shown, or all 0 for an
// empty list.
struct ListCursor {
    int Top;
    int Sel;
    int Shown;
    int Count;
};

// Home, Up, PgUp, End, Down and PgDn by their scan codes. Returns false for
// any other key and leaves the cursor as it was.
bool MoveListCursor(ListCursor& list, uint8_t scan);
