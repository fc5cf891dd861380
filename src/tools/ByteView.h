#pragma once
// Pieces of the byte view that the tools screen's commands and tests use.
#include <cstdint>

#include "tools/ToolsState.h"

// The colour mark of a cell, worked out afresh on every draw.
enum CellMark : uint8_t {
    PlainByte = 0,   // light grey
    NumericByte = 1, // light red: a byte of a numeric variable
    TextByte = 2,    // yellow: a byte of a text variable
    CursorMark = 3,  // added for the cursor cell: the same colour blinking on magenta
};

using ViewGrid = uint8_t[MaxRowsShown][MaxColumnsShown];
using CellMarkGrid = uint8_t[MaxRowsShown][MaxColumnsShown];

// The variable marks of the cells on screen, without the cursor.
void MarkVariableCells(CellMarkGrid& marks);
bool CursorCellOnScreen();
