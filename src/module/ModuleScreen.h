#pragma once
// The module screen: the list of the open game's variables with their values,
// the EDITOR STATUS panel and the help area.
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
