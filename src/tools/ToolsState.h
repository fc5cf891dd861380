#pragma once
// The records the tools work on: the view of the saved game file and the
// session of one visit of the tools screen, which ties it to the open game,
// its variables and the run's cluster record.
#include <cstdint>
#include <string>

#include "game/ClusterState.h"
#include "game/OpenGame.h"
#include "game/VariableTable.h"
#include "tools/ValueReadings.h"

constexpr int MaxRowsShown = 17;   // rows of the view when not split
constexpr int SplitRowsShown = 8;  // rows of each half while split
constexpr int MaxColumnsShown = 12;

// Invariants while the tools screen runs: 0 <= CursorOffset < SaveFileSize
// (both 0 for an empty file), ViewTop >= 0, 2 <= RowWidth <= 255,
// ColumnsShown = min(RowWidth, 12), RowsShown = 8 when split, else 17.
// The cell of offset p lies in column (p - ViewTop) mod RowWidth and row
// (p - ViewTop) div RowWidth of the view (0-based); it is on screen when that
// column is below ColumnsShown and that row below RowsShown. ViewBytes holds
// the primary file's bytes of the cells on screen, read afresh by every
// draw; the cursor cell is repainted from it while a dialog is open.
// CursorBytes holds the bytes from the cursor on, read by the same draw
// (CursorBytesHeld of them, fewer than InspectedBytes only at the end of
// the file); SecondCursorBytes the same of the second file while split.
struct ToolsView {
    int32_t CursorOffset = 0;
    int32_t ViewTop = 0;
    int RowWidth = 12;
    int ColumnsShown = 12;
    int RowsShown = MaxRowsShown;
    uint8_t ViewBytes[MaxRowsShown][MaxColumnsShown]{};
    uint8_t CursorBytes[InspectedBytes]{};
    int CursorBytesHeld = 0;
    uint8_t SecondCursorBytes[InspectedBytes]{};
    int SecondCursorBytesHeld = 0;
};

// The value inspector in the bottom window. Invariants: -1 <= Picked <
// ReadingCount; Picked is -1 until Tab picks a reading and stays while the
// inspector is closed, so I brings back the same pick.
struct InspectorState {
    bool Open = false;
    int Picked = -1;
};

// One visit of the tools screen: the open game and its variables, which the
// commands read and change, the run's cluster record, and the view, which
// starts with the cursor on the given offset (kept in view) and lasts for
// the visit. MadeVariable is the index of the variable made last, or -1.
struct ToolsSession {
    ToolsSession(OpenGame& game, VariableTable& table, ClusterStateRecord& cluster, int32_t cursorOffset);

    OpenGame& Game;
    VariableTable& Table;
    ClusterStateRecord& Cluster;
    ToolsView View;
    InspectorState Inspector;
    int MadeVariable = -1;
};
