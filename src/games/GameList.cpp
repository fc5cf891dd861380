#include "games/GameList.h"

#include <algorithm>
#include <cstring>

#include "fs/FileSystem.h"

GameListState Games;

void ResetGameListState() {
    std::memset(&Games, 0, sizeof Games);
}

namespace {
// A length byte beyond its field (a damaged or foreign file) is clamped, and
// the bytes after the text become zeros, so the record is written back clean.
template <int N> void Normalise(FixedText<N>& text) {
    text.Set(text.Str());
}

void NormaliseRecord(GameRecord& game) {
    Normalise(game.GameName);
    Normalise(game.SaveDirectory);
    Normalise(game.SaveFileName);
    Normalise(game.ModuleFileName);
}
} // namespace

void LoadGameList() {
    constexpr int64_t RecordSize = sizeof(GameRecord);
    Games.GameCount = 0;
    Games.UnlistedRecords = 0;
    DosFile file;
    AssignFile(file, GameListFileName);
    OpenFile(file, RecordSize);
    int64_t bytes = FileSizeInBytes(file);
    // A partial last record cannot be read: stop before anything changes.
    if (bytes % RecordSize != 0) RunError(ErrDiskRead, GameListFileName);
    int64_t records = bytes / RecordSize;
    int loaded = static_cast<int>(std::min<int64_t>(records, MaxGames));
    for (int i = 0; i < loaded; ++i) {
        ReadRecord(file, &Games.GameList[i]);
        NormaliseRecord(Games.GameList[i]);
    }
    CloseFile(file);
    Games.GameCount = loaded;
    Games.UnlistedRecords = static_cast<int>(records - loaded);
}

void SaveGameList() {
    SaveWholeFile(GameListFileName, Games.GameList,
                  static_cast<size_t>(Games.GameCount) * sizeof(GameRecord));
}
