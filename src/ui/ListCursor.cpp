// The list cursor's moves, its place after a delete, and its fit to a
// window of another height.
#include "ui/ListCursor.h"

#include <algorithm>

#include "ui/Keys.h"

namespace {
void MoveUp(ListCursor& l) {
    if (l.Sel > l.Top) {
        --l.Sel;
    } else if (l.Top > 0) {
        --l.Top;
        --l.Sel;
    }
}

void MoveDown(ListCursor& l) {
    if (l.Sel < l.Top + l.Shown - 1) {
        ++l.Sel;
    } else if (l.Top < l.Count - l.Shown) {
        ++l.Top;
        ++l.Sel;
    }
}

// The first PgUp only takes the bar to the first row; the next ones turn the
// page, stopping at the top.
void PageUp(ListCursor& l) {
    if (l.Sel > l.Top) {
        l.Sel = l.Top;
    } else {
        l.Top = std::max(0, l.Top - l.Shown);
        l.Sel = l.Top;
    }
}

// The first PgDn only takes the bar to the last row; the next ones turn the
// page, stopping with the last entry on the last row. An empty list has no
// last row to go to.
void PageDown(ListCursor& l) {
    if (l.Count == 0) return;
    if (l.Sel < l.Top + l.Shown - 1) {
        l.Sel = l.Top + l.Shown - 1;
    } else {
        l.Top = std::min(l.Top + l.Shown, l.Count - l.Shown);
        l.Sel = l.Top + l.Shown - 1;
    }
}

void MoveEnd(ListCursor& l) {
    if (l.Count == 0) return;
    l.Top = l.Count - l.Shown;
    l.Sel = l.Count - 1;
}
} // namespace

bool MoveListCursor(ListCursor& list, uint8_t scan) {
    switch (scan) {
    case ScanHome: list.Top = 0, list.Sel = 0; return true;
    case ScanUp: MoveUp(list); return true;
    case ScanPgUp: PageUp(list); return true;
    case ScanEnd: MoveEnd(list); return true;
    case ScanDown: MoveDown(list); return true;
    case ScanPgDn: PageDown(list); return true;
    default: return false;
    }
}

int CentreTop(int sel, int shown, int count) {
    int half = shown / 2;
    if (sel >= count - half) return count - shown;
    if (sel <= half) return 0;
    return sel - half;
}

void FitListCursorTo(ListCursor& list, int rows) {
    list.Shown = std::clamp(list.Count, 0, rows);
    list.Top = std::clamp(list.Top, std::max(0, list.Sel - list.Shown + 1), std::max(0, list.Count - list.Shown));
    list.Top = std::min(list.Top, list.Sel);
}

bool PlaceListCursorAfterDelete(ListCursor& list) {
    bool shrunk = list.Shown > list.Count;
    if (shrunk) list.Shown = list.Count;
    if (list.Top + list.Shown > list.Count) list.Top = list.Count - list.Shown;
    // Only a removed last entry leaves Sel past the end; the view then ends
    // at the new last entry, so the bar lands on the last row.
    if (list.Sel >= list.Count) list.Sel = std::max(list.Count - 1, 0);
    return shrunk;
}
