#pragma once
// The games screen: the list of games, with the commands to add, modify,
// delete, reorder and open them. The outermost screen of the program.
#include "game/Backups.h"
#include "games/GameList.h"

// Runs until the user leaves with Esc; the list is then written to
// GAMEDAT.TSL (or the file is erased when the list is empty). The saved game
// files of the games opened are backed up before their first change as the
// settings say (by default not: only the program turns backups on).
void GamesScreen(GameListState& games, const BackupSettings& backups = BackupSettings{});

void TitleHeader();
void GamesScreenHelp();
