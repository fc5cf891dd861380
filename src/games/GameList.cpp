// The game list file GAMEDAT.TSL: loading it, saving it whole (or erasing it
// when the list is empty), and appending a game.
#include "games/GameList.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "fs/FileSystem.h"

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

void LoadGameList(GameListState& games) {
    constexpr int64_t RecordSize = sizeof(GameRecord);
    games.GameCount = 0;
    games.UnlistedRecords = 0;
    DosFile file;
    AssignFile(file, InHomeDirectory(GameListFileName));
    OpenFile(file, RecordSize);
    int64_t bytes = FileSizeInBytes(file);
    // A partial last record cannot be read: stop before anything changes.
    if (bytes % RecordSize != 0) RunError(ErrDiskRead, GameListFileName);
    int64_t records = bytes / RecordSize;
    int loaded = static_cast<int>(std::min<int64_t>(records, MaxGames));
    for (int i = 0; i < loaded; ++i) {
        ReadRecord(file, &games.GameList[i]);
        NormaliseRecord(games.GameList[i]);
    }
    CloseFile(file);
    games.GameCount = loaded;
    games.UnlistedRecords = static_cast<int>(records - loaded);
    games.Cursor = ListCursor{0, 0, std::min(loaded, GameListRowsMax), loaded};
}

namespace {
// True when GAMEDAT.TSL holds exactly these bytes.
bool FileHolds(const void* data, size_t size) {
    DosFile file;
    AssignFile(file, InHomeDirectory(GameListFileName));
    if (TryOpenFileForReading(file, 1) != DosOk) return false;
    bool same = FileSizeInBytes(file) == static_cast<int64_t>(size);
    if (same) {
        std::string bytes(size, '\0');
        same = ReadBytesAt(file, 0, bytes.data(), static_cast<int64_t>(size)) == static_cast<int64_t>(size) &&
               std::memcmp(bytes.data(), data, size) == 0;
    }
    CloseFile(file);
    return same;
}
} // namespace

// A list unchanged since it was read is not written again, so that leaving a
// directory that may only be read says nothing. An empty list has no file.
int SaveGameList(const GameListState& games) {
    const size_t size = static_cast<size_t>(games.GameCount) * sizeof(GameRecord);
    if (games.GameCount == 0) {
        DosFile file;
        AssignFile(file, InHomeDirectory(GameListFileName));
        const int error = TryEraseFile(file);
        return error == ErrFileNotFound ? DosOk : error;
    }
    if (FileHolds(games.GameList, size)) return DosOk;
    return TrySaveWholeFile(InHomeDirectory(GameListFileName), games.GameList, size);
}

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
