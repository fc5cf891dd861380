#pragma once
// The cursor keys of the tools screen and the rule that keeps the cursor in
// view, as plain arithmetic over the few numbers they need.
#include <cstdint>

struct CursorView {
    int32_t CursorOffset;
    int32_t ViewTop;
    int RowWidth;     // W: bytes from the start of one row to the next
    int ColumnsShown; // C
    int RowsShown;    // R
    int32_t FileSize; // S
};

bool IsCursorKey(uint8_t scan);
// The view after one cursor key (scan code); other keys leave it as it is.
CursorView MoveCursor(CursorView view, uint8_t scan);
// A visible cursor leaves the view alone; any other becomes its top-left cell.
CursorView KeepInView(CursorView view);

// The same on a tools session, whose view the offsets lie in.
struct ToolsSession;
CursorView CursorViewOf(const ToolsSession& session);
void SetCursorView(ToolsSession& session, const CursorView& view);
void KeepCursorInView(ToolsSession& session);
