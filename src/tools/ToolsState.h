#pragma once
// State of the tools screen that the module screen shares: the cursor, the
// view and the split screen.
#include <cstdint>
#include <string>

#include "fs/FileSystem.h"

// Invariants while the tools screen runs: 0 <= CursorOffset < SaveFileSize
// (or both 0), ViewTop >= 0, 2 <= RowWidth <= 255,
// ColumnsShown = min(RowWidth, 12), RowsShown = 8 when split, else 17.
struct ToolsStateRecord {
    int32_t CursorOffset;
    int32_t ViewTop;
    int RowWidth;
    int ColumnsShown;
    int RowsShown;
    bool SplitScreen;
    DosFile SecondFile;
    std::string SecondFileName;
};
extern ToolsStateRecord Tools;

void ResetToolsState();
void KeepCursorInView();
void ToolsScreen();
void ResetSearchState(); // forgets the last Find
