#pragma once
// The split screen: a second file shown below the saved game file at the
// same offsets.
#include "tools/ToolsState.h"
#include "ui/ScreenKit.h"

// The picker, with the newest other copy of the save proposed; Done with
// the game's SecondFileName set to the file chosen, or Cancelled.
Outcome ChooseSecondFile(ToolsSession& session);
// SecondFileName := the newest other file of the save's size in its
// directory, if there is one.
void GuessSecondFile(OpenGame& game);
// On entering the tools screen while split. False when the second file can
// no longer be opened: the screen is then unsplit and the caller says so.
bool ReopenSecondFile(ToolsSession& session);
