// Watching the saved game file and the second file for changes made by
// another program, and the wait for a key that looks at them meanwhile.
#include "game/WatchFiles.h"

#include "game/FileStamp.h"

namespace {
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
    if (!stamp.Valid || StampedAnotherFile(file, stamp)) {
        TakeStamp(file, stamp);
        return FileLook::Same;
    }
    return LookAtFile(file, stamp);
}

// Said once, until the name leads to a file again.
void TellSaveGone(OpenGame& game, DiskChange& change) {
    change.SaveGone = !game.SaveStamp.Gone;
    game.SaveStamp.Gone = true;
}

// A name that leads to something that cannot be opened (a directory, a
// FIFO, a file the user may not read) counts as gone: the old file stays
// open and shown, and the write's own look refuses changes.
bool SaveChanged(OpenGame& game, DiskChange& change) {
    switch (LookAgain(game.SaveFile, game.SaveStamp)) {
    case FileLook::Same:
        game.SaveStamp.Gone = false;
        change.Permission = FollowSavePermission(game);
        return false;
    case FileLook::Changed:
        change.Permission = FollowSavePermission(game);
        return TakeStamp(game.SaveFile, game.SaveStamp);
    case FileLook::Replaced: {
        const bool wasReadOnly = game.SaveReadOnly;
        if (ReopenSave(game)) {
            change.Permission = game.SaveReadOnly != wasReadOnly;
            return true;
        }
        TellSaveGone(game, change);
        return false;
    }
    case FileLook::Gone: TellSaveGone(game, change); return false;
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

// A file whose name the file layer cannot turn into a host path cannot be
// watched by the kernel: the clock looks at it.
bool KeepWatchOn(FileWatch& watch, int slot, const FileStamp& stamp) {
    if (!stamp.Valid) {
        UnwatchFile(watch, slot);
        return false;
    }
    return WatchFile(watch, slot, stamp.HostPath, stamp.Device, stamp.Inode);
}

// The second file is opened afresh on each visit to the tools: its stamp
// is taken when it is first watched, as the first look would take it.
bool KeepWatchOnSecond(OpenGame& game) {
    if (!game.SplitScreen || game.SecondFile.Handle < 0) {
        UnwatchFile(game.Watch, 1);
        return true;
    }
    if (!game.SecondStamp.Valid || StampedAnotherFile(game.SecondFile, game.SecondStamp))
        TakeStamp(game.SecondFile, game.SecondStamp);
    return KeepWatchOn(game.Watch, 1, game.SecondStamp);
}

bool LooksByClock(const OpenGame& game) {
    return WatchNeedsClock(game.Watch) || (game.SaveFile.Handle >= 0 && !game.SaveStamp.Valid) ||
           game.Watch.Fd < 0;
}
} // namespace

bool AnyChange(const DiskChange& change) {
    return change.Save || change.SaveGone || change.Second || change.Permission;
}

DiskChange CheckGameFilesOnDisk(OpenGame& game) {
    DiskChange change;
    if (game.SaveFile.Handle >= 0) change.Save = SaveChanged(game, change);
    change.Second = SecondChanged(game);
    if (change.Save || change.Second) FitSaveFileSize(game);
    return change;
}

DiskWatchWait PrepareDiskWatch(OpenGame& game) {
    bool watched = game.SaveFile.Handle < 0 || KeepWatchOn(game.Watch, 0, game.SaveStamp);
    watched = KeepWatchOnSecond(game) && watched;
    return {game.Watch.Fd, watched && !LooksByClock(game) ? -1 : WatchIntervalMs};
}

bool LookForDiskChange(OpenGame& game, DiskChange& change) {
    change = DiskChange{};
    const bool told = TakeWatchEvents(game.Watch);
    if (!told && !LooksByClock(game)) return false;
    change = CheckGameFilesOnDisk(game);
    return AnyChange(change);
}
