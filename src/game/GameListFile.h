#pragma once
// The game list file GAMEDAT.TSL in the start-up directory: its records read
// and written whole, with no screen involved, for the games screen and the
// command line alike.
#include "game/GameRecord.h"

// What reading the file gave: Error 0, or the DOS code of why it could not
// be read (ErrDiskRead for a length that is not a whole number of records);
// Count records loaded, the first MaxGames; Unlisted records beyond them.
struct GameListRead {
    int Error = 0;
    int Count = 0;
    int Unlisted = 0;
};
// Fills list[0 .. Count-1]; each record is made clean (a length byte beyond
// its field is clamped, the bytes after each text become zeros). A file that
// could not be read fills nothing.
GameListRead ReadGameListFile(GameRecord (&list)[MaxGames]);
// Writes list[0 .. count-1] as the whole file, atomically, or erases the
// file when count is 0. Nothing is written when the file already holds
// exactly that. Returns 0, or the DOS code of why it could not be done, the
// old file then standing as it was.
int WriteGameListFile(const GameRecord* list, int count);
