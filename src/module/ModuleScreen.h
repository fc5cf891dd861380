#pragma once
// The module screen: the list of the open game's variables with their values,
// the EDITOR STATUS panel and the help area.
#include <string_view>

#include "game/OpenGame.h"
#include "game/ClusterState.h"
#include "ui/ListCursor.h"

constexpr int MaxListRows = 23; // screen rows 2..24; one fewer on a 24-row terminal

// Opens the game's saved game file, loads its module and lets the user read
// and change the values until Esc; the files are closed again on return.
// The cluster record is what the tools offer for the next cluster.
void ModuleScreen(OpenGame& game, ClusterStateRecord& cluster);

// After the tools: the list centred on the current variable where possible.
void CentreListOn(ListCursor& list, int current);

// The row the frames end on: 25, or 24 while a 24-row terminal shows the
// screen (it then leaves out row 25, and its dialogs and boxes end higher).
int ModuleBottomRow();
void DrawListFrame();
// The help area (47,9)-(79,ModuleBottomRow()) framed in light grey on the background, with
// its title on the top edge at column titleX; the dialogs and boxes of the
// module screen draw there.
void DrawHelpArea(int background, int titleX, std::string_view title);
