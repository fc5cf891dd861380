// The games screen's list: loaded from and saved to GAMEDAT.TSL, and a game
// appended to it.
#include "games/GameList.h"

#include <algorithm>

#include "fs/FileSystem.h"
#include "game/GameListFile.h"

void LoadGameList(GameListState& games) {
    const GameListRead read = ReadGameListFile(games.GameList);
    // The screens read the list once, at start-up: a list that cannot be
    // read stops the program before anything changes.
    if (read.Error) RunError(read.Error, GameListFileName);
    games.GameCount = read.Count;
    games.UnlistedRecords = read.Unlisted;
    games.Cursor = ListCursor{0, 0, std::min(read.Count, GameListRowsMax), read.Count};
}

int SaveGameList(const GameListState& games) { return WriteGameListFile(games.GameList, games.GameCount); }

int AppendGame(GameListState& games, const GameRecord& game) {
    ListCursor& list = games.Cursor;
    games.GameList[games.GameCount++] = game;
    list.Count = games.GameCount;
    if (list.Shown < GameListRowsMax) ++list.Shown;
    if (list.Count - list.Shown > list.Top)
        ++list.Top;
    else
        list.Top = list.Count - list.Shown;
    list.Sel = list.Top + list.Shown - 1;
    return SaveGameList(games);
}
