// The tools screen's cursor keys as arithmetic on the cursor and the view,
// and the rule that keeps the cursor in view.
#include "tools/CursorKeys.h"

#include <algorithm>

#include "tools/ToolsState.h"
#include "ui/Keys.h"

// The rules are signed: near the start of a small file several of the
// bounds below are negative, and then the move they guard does not happen.
// Sums are formed in 64 bits so that a view near the end of a file of
// almost 2 GiB does not wrap around.
namespace {
using Wide = int64_t;

// Column of the cursor in its row, counted from 0.
Wide CursorColumn(const CursorView& v) { return Wide(v.CursorOffset - v.ViewTop) % v.RowWidth; }

// Offset of the bottom-right cell, counted from ViewTop.
Wide LastCellDistance(const CursorView& v) {
    return Wide(v.RowsShown - 1) * v.RowWidth + v.ColumnsShown;
}

void MoveBoth(CursorView& v, Wide by) {
    v.ViewTop = static_cast<int32_t>(v.ViewTop + by);
    v.CursorOffset = static_cast<int32_t>(v.CursorOffset + by);
}

void CursorHome(CursorView& v) {
    v.ViewTop = 0;
    v.CursorOffset = 0;
}

// The last byte, with the view as far down as a full screen allows, and the
// cursor in the last shown column of its row.
void CursorEnd(CursorView& v) {
    v.ViewTop = static_cast<int32_t>(std::max<Wide>(0, v.FileSize - LastCellDistance(v)));
    v.CursorOffset = v.FileSize - 1;
    Wide col = CursorColumn(v);
    if (col >= v.ColumnsShown) v.ViewTop = static_cast<int32_t>(v.ViewTop + col + 1 - v.ColumnsShown);
}

void CursorUp(CursorView& v) {
    if (v.CursorOffset >= Wide(v.ViewTop) + v.RowWidth)
        v.CursorOffset -= v.RowWidth;
    else if (v.ViewTop >= v.RowWidth)
        MoveBoth(v, -v.RowWidth);
}

// On the last row the view moves only when a whole further row fits.
void CursorDown(CursorView& v) {
    const Wide w = v.RowWidth;
    if (v.CursorOffset < v.ViewTop + Wide(v.RowsShown - 1) * w) {
        if (v.CursorOffset + w < v.FileSize) v.CursorOffset = static_cast<int32_t>(v.CursorOffset + w);
    } else if (v.ViewTop + Wide(v.RowsShown + 1) * w <= v.FileSize) {
        MoveBoth(v, w);
    }
}

void CursorPageUp(CursorView& v) {
    const Wide page = Wide(v.RowsShown) * v.RowWidth;
    if (v.CursorOffset > v.ViewTop)
        v.CursorOffset = v.ViewTop;
    else if (v.ViewTop >= page)
        MoveBoth(v, -page);
    else
        CursorHome(v);
}

void CursorPageDown(CursorView& v) {
    const Wide page = Wide(v.RowsShown) * v.RowWidth;
    const Wide bottomRight = v.ViewTop + LastCellDistance(v) - 1;
    if (v.CursorOffset < bottomRight) {
        if (bottomRight < v.FileSize) v.CursorOffset = static_cast<int32_t>(bottomRight);
    } else if (v.ViewTop + 2 * page <= v.FileSize) {
        MoveBoth(v, page);
    } else {
        CursorEnd(v);
    }
}

// At the first column the view slides one byte and the cursor keeps its cell.
void CursorLeft(CursorView& v) {
    if (CursorColumn(v) > 0)
        --v.CursorOffset;
    else if (v.ViewTop > 0)
        MoveBoth(v, -1);
}

// At the last shown column the view slides one byte while a full screen
// still fits after it.
void CursorRight(CursorView& v) {
    if (CursorColumn(v) + 1 == v.ColumnsShown) {
        if (v.ViewTop < v.FileSize - LastCellDistance(v)) MoveBoth(v, 1);
    } else if (v.CursorOffset < Wide(v.FileSize) - 1) {
        ++v.CursorOffset;
    }
}

void CursorRowStart(CursorView& v) { v.CursorOffset = static_cast<int32_t>(v.CursorOffset - CursorColumn(v)); }

void CursorRowEnd(CursorView& v) {
    Wide col = CursorColumn(v);
    if (col < v.ColumnsShown - 1) v.CursorOffset = static_cast<int32_t>(v.CursorOffset + v.ColumnsShown - 1 - col);
    if (v.CursorOffset > Wide(v.FileSize) - 1) v.CursorOffset = v.FileSize - 1;
}
} // namespace

bool IsCursorKey(uint8_t scan) {
    switch (scan) {
    case ScanHome: case ScanEnd: case ScanUp: case ScanDown: case ScanPgUp: case ScanPgDn:
    case ScanLeft: case ScanRight: case ScanCtrlLeft: case ScanCtrlRight: return true;
    default: return false;
    }
}

// An empty file has no byte to move to: every key leaves the cursor on 0.
CursorView MoveCursor(CursorView v, uint8_t scan) {
    if (v.FileSize <= 0) return v;
    switch (scan) {
    case ScanHome: CursorHome(v); break;
    case ScanEnd: CursorEnd(v); break;
    case ScanUp: CursorUp(v); break;
    case ScanDown: CursorDown(v); break;
    case ScanPgUp: CursorPageUp(v); break;
    case ScanPgDn: CursorPageDown(v); break;
    case ScanLeft: CursorLeft(v); break;
    case ScanRight: CursorRight(v); break;
    case ScanCtrlLeft: CursorRowStart(v); break;
    case ScanCtrlRight: CursorRowEnd(v); break;
    default: break;
    }
    return v;
}

CursorView KeepInView(CursorView v) {
    const Wide distance = Wide(v.CursorOffset) - v.ViewTop;
    if (distance >= LastCellDistance(v)) v.ViewTop = v.CursorOffset;
    // The remainder takes the sign of the dividend, so a cursor before the
    // view never passes this test; the next one catches it.
    if ((Wide(v.CursorOffset) - v.ViewTop) % v.RowWidth >= v.ColumnsShown) v.ViewTop = v.CursorOffset;
    if (v.ViewTop > v.CursorOffset) v.ViewTop = v.CursorOffset;
    if (v.ViewTop < 0 || v.CursorOffset >= v.FileSize) {
        v.ViewTop = 0;
        v.CursorOffset = 0;
    }
    return v;
}

// ColumnsShown is worked out from RowWidth here, so that a width just changed
// counts before the screen has brought ColumnsShown up to date.
CursorView CursorViewOf(const ToolsSession& session) {
    const ToolsView& v = session.View;
    return {v.CursorOffset, v.ViewTop, v.RowWidth, std::min(v.RowWidth, MaxColumnsShown), v.RowsShown,
            session.Game.SaveFileSize};
}

void SetCursorView(ToolsSession& session, const CursorView& v) {
    session.View.CursorOffset = v.CursorOffset;
    session.View.ViewTop = v.ViewTop;
}

void KeepCursorInView(ToolsSession& session) { SetCursorView(session, KeepInView(CursorViewOf(session))); }
