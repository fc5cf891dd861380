#include "tools/ToolsState.h"

ToolsStateRecord Tools;

void ResetToolsState() {
    Tools = ToolsStateRecord{};
    Tools.RowWidth = 12;
    Tools.ColumnsShown = 12;
    Tools.RowsShown = 17;
}

// Placeholders until the tools screen is built.
void KeepCursorInView() {}
void ToolsScreen() {}
void ResetSearchState() {}
