#pragma once
// The list of games in memory and its file GAMEDAT.TSL in the start-up
// directory, a plain copy of the records.
#include "game/GameRecord.h"
#include "ui/ListCursor.h"

constexpr int GameListRowsMax = 21; // rows of the games list on the screen

// Invariants: GameList[0 .. GameCount-1] are the games in the order shown.
// Cursor is the games screen's highlight bar over them: Cursor.Count =
// GameCount, and while the screen runs Cursor.Shown = min(GameCount, 21),
// so the highlighted game Cursor.Sel exists whenever the list is not empty.
struct GameListState {
    GameRecord GameList[MaxGames]{};
    int GameCount = 0;
    int UnlistedRecords = 0; // records of GAMEDAT.TSL beyond the 256 loaded
    ListCursor Cursor{};
};

// Reads GAMEDAT.TSL from the current directory: the first 256 records, the
// rest counted in UnlistedRecords. A file that is not a whole number of
// records stops the program with a run-time error and is left as it is.
void LoadGameList(GameListState& games);
// Writes GameList[0 .. GameCount-1] as the whole file, atomically, or erases
// the file when the list is empty. Nothing is written when the file already
// holds exactly that. Returns 0, or the DOS code of why it could not be done
// (the start-up directory may refuse it); the old file then stands as it was.
int SaveGameList(const GameListState& games);
// Puts the game at the end of the list and saves the list; returns what the
// save returned. The view moves down one row, so it shows the new game only
// when it already showed the end of the list; the bar goes to the last row.
int AppendGame(GameListState& games, const GameRecord& game);
