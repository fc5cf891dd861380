#pragma once
// The tools screen's help window in the bottom band.
#include "game/OpenGame.h"

void DrawToolsHelp(bool split);
// The help window of the game's screen; while split with a V rule kept, the
// rule and its places stand on the window's bottom edge.
void DrawToolsHelp(const OpenGame& game);
