#pragma once
// The list of games: the game record, the list in memory and its file
// GAMEDAT.TSL in the start-up directory, a plain copy of the records.
#include "fs/FixedText.h"

// 125 bytes, the same in memory and in the file.
struct GameRecord {
    FixedText<30> GameName;
    FixedText<67> SaveDirectory; // drive and directory, no trailing backslash ("C:" for the root)
    FixedText<12> SaveFileName;
    FixedText<12> ModuleFileName; // NAME.MDL in the start-up directory
};
static_assert(sizeof(GameRecord) == 125);

constexpr int MaxGames = 256;

// Invariant: GameList[0 .. GameCount-1] are the games in the order shown.
struct GameListState {
    GameRecord GameList[MaxGames];
    int GameCount;
    GameRecord EditedGame; // scratch record of the games screen and its dialog
    int CurrentGame;       // index of the highlighted (or open) game
};
extern GameListState Games;

void ResetGameListState();
void LoadGameList();
void SaveGameList();
void GamesScreen();
