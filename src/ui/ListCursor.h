#pragma once
// The highlight bar of a list seen through a window of rows. Every list of
// the program moves its bar through this one cursor, with the same keys and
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

// The first entry to show so that entry sel stands in the middle of a window
// of shown rows over a list of count entries, as far as the list allows.
int CentreTop(int sel, int shown, int count);

// After the highlighted entry was taken out of the list (Count is already one
// less): the rows in use shrink with the list, the view keeps its last row
// filled, and the bar stays on the entry that took the removed one's place,
// or goes to the new last entry. True when the rows in use shrank, so the
// row no longer in use must be wiped.
bool PlaceListCursorAfterDelete(ListCursor& list);

// The window now has the given rows (the terminal went from 25 rows to 24 or
// back): Shown follows, and the view moves as little as it must to keep
// the bar in it and its last row filled.
void FitListCursorTo(ListCursor& list, int rows);
