#include "games/GameList.h"

#include <cstring>

GameListState Games;

void ResetGameListState() { std::memset(&Games, 0, sizeof Games); }

// Placeholders until the game list file is built.
void LoadGameList() {}
void SaveGameList() {}
