// The game list file GAMEDAT.TSL: reading its records and writing them whole.
#include "game/GameListFile.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "fs/FileSystem.h"

namespace {
template <int N> void Normalise(FixedText<N>& text) {
    text.Set(text.Str());
}

void NormaliseRecord(GameRecord& game) {
    Normalise(game.GameName);
    Normalise(game.SaveDirectory);
    Normalise(game.SaveFileName);
    Normalise(game.ModuleFileName);
}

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

GameListRead ReadGameListFile(GameRecord (&list)[MaxGames]) {
    constexpr int64_t RecordSize = sizeof(GameRecord);
    GameListRead read;
    DosFile file;
    AssignFile(file, InHomeDirectory(GameListFileName));
    if ((read.Error = TryOpenFileForReading(file, 1)) != DosOk) return read;
    const int64_t bytes = FileSizeInBytes(file);
    // A partial last record cannot be read: nothing is taken.
    if (bytes % RecordSize != 0) {
        CloseFile(file);
        read.Error = ErrDiskRead;
        return read;
    }
    const int64_t records = bytes / RecordSize;
    const int loaded = static_cast<int>(std::min<int64_t>(records, MaxGames));
    if (ReadBytesAt(file, 0, list, loaded * RecordSize) != loaded * RecordSize) read.Error = ErrDiskRead;
    CloseFile(file);
    if (read.Error) return read;
    for (int i = 0; i < loaded; ++i) NormaliseRecord(list[i]);
    read.Count = loaded;
    read.Unlisted = static_cast<int>(records - loaded);
    return read;
}

// A list unchanged since it was read is not written again, so that leaving a
// directory that may only be read says nothing. An empty list has no file.
int WriteGameListFile(const GameRecord* list, int count) {
    const size_t size = static_cast<size_t>(count) * sizeof(GameRecord);
    if (count == 0) {
        DosFile file;
        AssignFile(file, InHomeDirectory(GameListFileName));
        const int error = TryEraseFile(file);
        return error == ErrFileNotFound ? DosOk : error;
    }
    if (FileHolds(list, size)) return DosOk;
    return TrySaveWholeFile(InHomeDirectory(GameListFileName), list, size);
}
