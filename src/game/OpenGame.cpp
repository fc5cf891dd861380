// The open game's files and the one road by which bytes are written into
// its saved game file: checked, backed up first, journalled for undo.
#include "game/OpenGame.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

#include "game/FileStamp.h"

std::string ModuleFileName(const OpenGame& game) { return game.Game.ModuleFileName.Str(); }

std::string ModuleFilePath(const OpenGame& game) { return InHomeDirectory(ModuleFileName(game)); }

std::string SaveFilePath(const OpenGame& game) {
    return game.Game.SaveDirectory.Str() + "\\" + game.Game.SaveFileName.Str();
}

// A read-only file (by its permission bits, as the file layer sees it) can
// still be read: it is opened for viewing.
int OpenSaveFile(OpenGame& game) {
    if (game.SaveFile.Handle >= 0) CloseFile(game.SaveFile);
    AssignFile(game.SaveFile, SaveFilePath(game));
    int e = TryOpenFile(game.SaveFile, 1);
    game.SaveReadOnly = e == ErrAccessDenied && TryOpenFileForReading(game.SaveFile, 1) == DosOk;
    if (game.SaveReadOnly) e = DosOk;
    if (e) return e;
    TakeStamp(game.SaveFile, game.SaveStamp);
    return DosOk;
}

namespace {
// Whether the write may go ahead. The name must still lead to the open file:
// a game that saves by renaming a new copy over the old one would otherwise
// get the change in the orphaned old file. A file that another program wrote
// in place is written all the same, but its stamp is left for the next look
// to see the change (StampCurrent false).
struct WriteCheck {
    WriteStatus Status;
    bool StampCurrent;
};
WriteCheck CheckBeforeWrite(OpenGame& game, int64_t end) {
    if (game.SaveReadOnly) return {WriteStatus::ReadOnly, false};
    const FileLook look = LookAtFile(game.SaveFile, game.SaveStamp);
    if (look == FileLook::Gone) return {WriteStatus::FileGone, false};
    if (look == FileLook::Replaced) {
        if (OpenSaveFile(game) != DosOk) return {WriteStatus::FileGone, false};
        FitSaveFileSize(game);
        return {WriteStatus::FileChanged, false};
    }
    if (end > FileSizeInBytes(game.SaveFile)) {
        FitSaveFileSize(game);
        return {WriteStatus::FileChanged, false};
    }
    return {WriteStatus::Written, look == FileLook::Same};
}

std::string ReadSaveBytes(OpenGame& game, int64_t offset, int64_t count) {
    std::string bytes(static_cast<size_t>(count), '\0');
    bytes.resize(static_cast<size_t>(ReadBytesAt(game.SaveFile, offset, bytes.data(), count)));
    return bytes;
}

// Before the run's first write to the file. A file too large to copy is
// written without a backup, and the user told once.
bool BackUpBeforeFirstWrite(OpenGame& game, SaveWrite& write) {
    if (!game.Backups.On || game.History.BackedUp) return true;
    const int64_t size = FileSizeInBytes(game.SaveFile);
    if (size > LargestBackup) {
        write.TooLargeForBackup = true;
        game.History.BackedUp = true;
        return true;
    }
    const std::string bytes = ReadSaveBytes(game, 0, size);
    std::string copy;
    int e = std::ssize(bytes) == size ? MakeBackup(game.Backups, SaveFilePath(game), bytes, copy) : ErrDiskRead;
    if (e) {
        write.Status = WriteStatus::BackupFailed;
        write.DosError = e;
        return false;
    }
    game.History.BackedUp = true;
    return true;
}

// The backup, the write, and the stamp of the file as it now is.
bool PutSaveBytes(OpenGame& game, const WriteCheck& check, SaveWrite& write, const std::string& bytes) {
    if (!BackUpBeforeFirstWrite(game, write)) return false;
    WriteBytesAt(game.SaveFile, write.Offset, bytes.data(), std::ssize(bytes));
    if (check.StampCurrent) TakeStamp(game.SaveFile, game.SaveStamp);
    return true;
}

// Undo and redo: the entry's bytes go back only while the file holds those
// Tessaly left there.
SaveWrite Replay(OpenGame& game, bool undo) {
    SaveWrite write;
    const JournalEntry* entry = undo ? NextUndo(game.History.Journal) : NextRedo(game.History.Journal);
    if (game.SaveReadOnly) write.Status = WriteStatus::ReadOnly;
    else if (!entry) write.Status = undo ? WriteStatus::NothingToUndo : WriteStatus::NothingToRedo;
    if (write.Status != WriteStatus::Written) return write;
    const std::string expected = undo ? entry->New : entry->Old;
    const std::string restored = undo ? entry->Old : entry->New;
    write.Offset = entry->Offset;
    write.Count = std::ssize(restored);
    const WriteCheck check = CheckBeforeWrite(game, write.Offset + write.Count);
    if ((write.Status = check.Status) != WriteStatus::Written) return write;
    if (ReadSaveBytes(game, write.Offset, write.Count) != expected) {
        write.Status = undo ? WriteStatus::BytesDifferOnUndo : WriteStatus::BytesDifferOnRedo;
        return write;
    }
    if (!PutSaveBytes(game, check, write, restored)) return write;
    undo ? MarkUndone(game.History.Journal) : MarkRedone(game.History.Journal);
    return write;
}

// The key a saved game file's history is kept under: where its name leads.
std::string HistoryKey(const OpenGame& game) {
    const std::string path = SaveFilePath(game);
    std::string host;
    if (DosToHostPath(path, host) != DosOk) return path;
    char* real = realpath(host.c_str(), nullptr);
    if (real == nullptr) return host;
    std::string key = real;
    std::free(real);
    return key;
}
} // namespace

// Bytes the file already holds are not written again: nothing changes, so
// there is nothing to back up or undo.
SaveWrite WriteSaveBytes(OpenGame& game, int64_t offset, const void* bytes, int64_t count) {
    SaveWrite write;
    write.Offset = offset;
    write.Count = count;
    if (count <= 0) return write;
    const WriteCheck check = CheckBeforeWrite(game, offset + count);
    if ((write.Status = check.Status) != WriteStatus::Written) return write;
    std::string written(static_cast<const char*>(bytes), static_cast<size_t>(count));
    std::string old = ReadSaveBytes(game, offset, count);
    if (old == written) return write;
    if (!PutSaveBytes(game, check, write, written)) return write;
    RecordWrite(game.History.Journal, offset, std::move(old), std::move(written));
    return write;
}

SaveWrite UndoSaveWrite(OpenGame& game) { return Replay(game, true); }
SaveWrite RedoSaveWrite(OpenGame& game) { return Replay(game, false); }

void LendHistory(RunHistories& run, OpenGame& game) {
    const std::string key = HistoryKey(game);
    game.Backups = run.Backups;
    game.History = std::move(run.Files[key]);
    game.History.Key = key;
}

void TakeBackHistory(RunHistories& run, OpenGame& game) {
    run.Files[game.History.Key] = std::move(game.History);
    game.History = SaveHistoryRecord{};
}

void FitSaveFileSize(OpenGame& game) {
    int64_t size = OpenFileSize(game.SaveFile);
    if (game.SplitScreen && game.SecondFile.Handle >= 0) size = std::min(size, OpenFileSize(game.SecondFile));
    game.SaveFileSize = static_cast<int32_t>(std::min<int64_t>(size, INT32_MAX));
}

void CloseGameFiles(OpenGame& game) {
    if (game.SaveFile.Handle >= 0) CloseFile(game.SaveFile);
    if (game.SecondFile.Handle >= 0) CloseFile(game.SecondFile);
    game.SplitScreen = false;
}
