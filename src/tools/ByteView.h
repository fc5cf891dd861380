#pragma once
// The byte view of the tools screen: the status line, the rows of bytes as
// numbers and characters coloured by the variables they belong to, the
// scroll bar, and while split the second file's rows below.
#include <cstdint>

#include "tools/ToolsState.h"

// The colour mark of a cell, worked out afresh on every draw.
enum CellMark : uint8_t {
    PlainByte = 0,   // light grey
    NumericByte = 1, // light red: a byte of a numeric variable
    TextByte = 2,    // yellow: a byte of a text variable
    CursorMark = 3,  // added for the cursor cell: the same colour blinking on magenta
    InspectedMark = 8, // set on a byte the inspector's picked reading spans: on blue
};

using ViewGrid = uint8_t[MaxRowsShown][MaxColumnsShown];
using CellMarkGrid = uint8_t[MaxRowsShown][MaxColumnsShown];

// The rows of the byte view (of each half while split): one fewer on a
// 24-row terminal, which then leaves out row 18, the row under the view.
int ViewRowsFor(bool split);

// A cursor that has left the view goes back to the start rather than being
// drawn out of place.
void DrawByteView(ToolsSession& session);
// Paints the cursor cell steady while a command's dialog is open.
void HoldCursorCell(const ToolsSession& session);

// The variable marks of the cells on screen, without the cursor.
void MarkVariableCells(const ToolsSession& session, CellMarkGrid& marks);
// Sets InspectedMark on the cells of the inspector's picked reading.
void MarkInspectedCells(const ToolsSession& session, CellMarkGrid& marks);
bool CursorCellOnScreen(const ToolsView& view);
