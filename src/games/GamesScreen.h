#pragma once
// The games screen: the list of games, with the commands to add, modify,
// delete, reorder and open them. The outermost screen of the program.
#include "games/GameList.h"

// Runs until the user leaves with Esc; the list is then written to
// GAMEDAT.TSL (or the file is erased when the list is empty).
void GamesScreen(GameListState& games);

void TitleHeader();
void GamesScreenHelp();
