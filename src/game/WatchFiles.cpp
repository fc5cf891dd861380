// Watching the saved game file and the second file for changes made by
// another program, and the wait for a key that looks at them meanwhile.
#include "game/WatchFiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>

#include "ui/Console.h"

namespace {
bool SameIdentity(const struct stat& st, const FileStamp& stamp) {
    return uint64_t(st.st_dev) == stamp.Device && uint64_t(st.st_ino) == stamp.Inode;
}

bool SameContentsStamp(const struct stat& st, const FileStamp& stamp) {
    return st.st_size == stamp.Size && st.st_mtim.tv_sec == stamp.ModifiedSeconds &&
           st.st_mtim.tv_nsec == stamp.ModifiedNanoseconds;
}

bool OpenFileStatus(const DosFile& file, struct stat& st) { return file.Handle >= 0 && fstat(file.Handle, &st) == 0; }

int64_t SizeOf(const DosFile& file) {
    struct stat st;
    return OpenFileStatus(file, st) ? int64_t(st.st_size) : 0;
}

// A name that leads to a new file: the saved game file is opened as the
// module screen opens it, the second file for reading, as Split does.
bool ReopenSave(OpenGame& game) { return OpenSaveFile(game) == DosOk; }

bool ReopenSecond(OpenGame& game) {
    DosFile reopened;
    AssignFile(reopened, game.SecondFile.Name);
    if (TryOpenFileForReading(reopened, 1) != DosOk) return false;
    CloseFile(game.SecondFile);
    game.SecondFile = reopened;
    return TakeStamp(game.SecondFile, game.SecondStamp);
}

// A stamp of a file opened since (the tools open the second file afresh on
// each visit) is simply taken anew.
FileLook LookAgain(const DosFile& file, FileStamp& stamp) {
    struct stat st;
    if (!stamp.Valid || (OpenFileStatus(file, st) && !SameIdentity(st, stamp))) {
        TakeStamp(file, stamp);
        return FileLook::Same;
    }
    return LookAtFile(file, stamp);
}

bool SaveChanged(OpenGame& game, DiskChange& change) {
    switch (LookAgain(game.SaveFile, game.SaveStamp)) {
    case FileLook::Same: game.SaveStamp.Gone = false; return false;
    case FileLook::Changed: return TakeStamp(game.SaveFile, game.SaveStamp);
    case FileLook::Replaced: return ReopenSave(game);
    case FileLook::Gone:
        change.SaveGone = !game.SaveStamp.Gone;
        game.SaveStamp.Gone = true;
        return false;
    }
    return false;
}

// A second file that is gone keeps showing what it held: it is only read.
bool SecondChanged(OpenGame& game) {
    if (!game.SplitScreen || game.SecondFile.Handle < 0) return false;
    switch (LookAgain(game.SecondFile, game.SecondStamp)) {
    case FileLook::Changed: return TakeStamp(game.SecondFile, game.SecondStamp);
    case FileLook::Replaced: return ReopenSecond(game);
    default: return false;
    }
}
} // namespace

bool TakeStamp(const DosFile& file, FileStamp& stamp) {
    stamp = FileStamp{};
    struct stat st;
    if (!OpenFileStatus(file, st) || DosToHostPath(file.Name, stamp.HostPath) != DosOk) return false;
    stamp.Device = st.st_dev;
    stamp.Inode = st.st_ino;
    stamp.Size = st.st_size;
    stamp.ModifiedSeconds = st.st_mtim.tv_sec;
    stamp.ModifiedNanoseconds = st.st_mtim.tv_nsec;
    stamp.Valid = true;
    return true;
}

FileLook LookAtFile(const DosFile& file, const FileStamp& stamp) {
    struct stat st, open;
    if (!stamp.Valid) return FileLook::Same;
    if (stat(stamp.HostPath.c_str(), &st) != 0) return FileLook::Gone;
    if (!OpenFileStatus(file, open) || st.st_dev != open.st_dev || st.st_ino != open.st_ino) return FileLook::Replaced;
    return SameContentsStamp(st, stamp) ? FileLook::Same : FileLook::Changed;
}

bool AnyChange(const DiskChange& change) { return change.Save || change.SaveGone || change.Second; }

void FitSaveFileSize(OpenGame& game) {
    int64_t size = SizeOf(game.SaveFile);
    if (game.SplitScreen && game.SecondFile.Handle >= 0) size = std::min(size, SizeOf(game.SecondFile));
    game.SaveFileSize = static_cast<int32_t>(std::min<int64_t>(size, INT32_MAX));
}

DiskChange CheckGameFilesOnDisk(OpenGame& game) {
    DiskChange change;
    if (game.SaveFile.Handle >= 0) change.Save = SaveChanged(game, change);
    change.Second = SecondChanged(game);
    if (change.Save || change.Second) FitSaveFileSize(game);
    return change;
}

KeyEvent WaitForKeyWatchingFiles(OpenGame& game, DiskChange& change) {
    const int rows = ShownRows(); // a screen lays itself out again when they change
    for (;;) {
        const KeyEvent key = ReadKeyEventWithin(WatchIntervalMs);
        if (IsKey(key)) return key;
        change = CheckGameFilesOnDisk(game);
        if (AnyChange(change) || ShownRows() != rows) return NoKey;
    }
}
