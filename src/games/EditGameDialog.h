#pragma once
// The Add/Edit game dialog on the right half of the games screen: the game's
// name, its module file (chosen or typed) and its saved game file (picked).
#include "game/GameRecord.h"
#include "ui/ScreenKit.h"

// Edits the record in three steps. Done when every step was completed;
// Cancelled when the user left one with Esc (the record is then to be
// thrown away).
Outcome EditGameDialog(GameRecord& game);
// The dialog's second step: the module files of the start-up directory and
// a new name. Done with ModuleFileName set, or Cancelled.
Outcome ChooseModuleFile(GameRecord& game);
void DrawModuleChooser();
// The third step: the file picker. Done with SaveDirectory and SaveFileName
// set, or Cancelled.
Outcome ChooseSaveFile(GameRecord& game);
