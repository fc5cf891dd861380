// The open game's files and the one road by which bytes are written into
// its saved game file: checked, backed up first, journalled for undo.
#include "game/OpenGame.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>
#include <vector>

#include "game/FileStamp.h"
#include "game/GameChecksums.h"

std::string ModuleFileName(const OpenGame& game) { return game.Game.ModuleFileName.Str(); }

std::string ModuleFilePath(const OpenGame& game) { return InHomeDirectory(ModuleFileName(game)); }

std::string SaveFilePath(const OpenGame& game) { return SaveFilePath(game.Game); }

std::string SaveFilePath(const GameRecord& game) {
    return game.SaveDirectory.Str() + "\\" + game.SaveFileName.Str();
}

// A read-only file (by its permission bits, as the file layer sees it) can
// still be read.
int OpenSaveFileAt(DosFile& file, const std::string& path, bool& readOnly) {
    AssignFile(file, path);
    int e = TryOpenFile(file, 1);
    readOnly = e == ErrAccessDenied;
    if (readOnly) e = TryOpenFileForReading(file, 1);
    if (e) readOnly = false;
    return e;
}

// The new file is opened first: a name that now leads to nothing openable
// leaves the old file open, its bytes still shown. Every write of the old
// one was flushed, so a failed close of it loses nothing.
int OpenSaveFile(OpenGame& game) {
    DosFile opened;
    bool readOnly = false;
    if (int e = OpenSaveFileAt(opened, SaveFilePath(game), readOnly)) return e;
    if (game.SaveFile.Handle >= 0) TryCloseFile(game.SaveFile);
    game.SaveFile = opened;
    game.SaveReadOnly = readOnly;
    TakeStamp(game.SaveFile, game.SaveStamp);
    return DosOk;
}

// The stamp stays as it was: the file is the same, and a change of its bytes
// since the last look must still be seen by the next.
bool FollowSavePermission(OpenGame& game) {
    bool readOnly = false;
    if (!LookAtPermission(game.SaveFile, readOnly) || readOnly == game.SaveReadOnly) return false;
    const FileLook look = LookAtFile(game.SaveFile, game.SaveStamp);
    if (look == FileLook::Replaced || look == FileLook::Gone) return false;
    const FileStamp stamp = game.SaveStamp;
    const bool wasReadOnly = game.SaveReadOnly;
    if (OpenSaveFile(game) == DosOk) game.SaveStamp = stamp;
    else game.SaveReadOnly = game.SaveReadOnly || readOnly;
    return game.SaveReadOnly != wasReadOnly;
}

bool SaveIsReadOnlyNow(OpenGame& game) {
    FollowSavePermission(game);
    return game.SaveReadOnly;
}

int CheckSaveFileOpens(const GameRecord& game) {
    DosFile file;
    bool readOnly = false;
    const int e = OpenSaveFileAt(file, SaveFilePath(game), readOnly);
    if (e == DosOk) CloseFile(file);
    return e;
}

namespace {
// Whether the write may go ahead. The name must still lead to the open file:
// a game that saves by renaming a new copy over the old one would otherwise
// get the change in the orphaned old file. A file that another program wrote
// in place is written all the same (unless its backup is still to be made),
// but its stamp is left for the next look to see the change (StampCurrent
// false).
struct WriteCheck {
    WriteStatus Status;
    bool StampCurrent;
    int DosError = 0;
};
// The old handle of a file made read-only since would still let the
// kernel write: the permission is looked at first.
WriteCheck CheckBeforeWrite(OpenGame& game, int64_t end) {
    FollowSavePermission(game);
    if (game.SaveReadOnly) return {WriteStatus::ReadOnly, false};
    int lookError = DosOk;
    const FileLook look = LookAtFile(game.SaveFile, game.SaveStamp, &lookError);
    // A name that cannot be looked at is refused with the reason: the file
    // may well still be there.
    if (look == FileLook::Gone) return {lookError ? WriteStatus::WriteFailed : WriteStatus::FileGone, false, lookError};
    if (look == FileLook::Replaced) {
        if (OpenSaveFile(game) != DosOk) return {WriteStatus::FileGone, false};
        FitSaveFileSize(game);
        return {WriteStatus::FileChanged, false};
    }
    int64_t size = 0;
    if (int e = TryFileSizeInBytes(game.SaveFile, size)) return {WriteStatus::WriteFailed, false, e};
    if (end > size) {
        FitSaveFileSize(game);
        return {WriteStatus::FileChanged, false};
    }
    return {WriteStatus::Written, look == FileLook::Same};
}

// 0 and the bytes, or why they could not be read.
int ReadSaveBytes(const OpenGame& game, int64_t offset, int64_t count, std::string& bytes) {
    bytes.assign(static_cast<size_t>(count), '\0');
    int64_t read = 0;
    const int e = TryReadBytesAt(game.SaveFile, offset, bytes.data(), count, read);
    bytes.resize(static_cast<size_t>(read));
    return e;
}

bool Refuse(SaveWrite& write, WriteStatus status, int dosError = DosOk) {
    write.Status = status;
    write.DosError = dosError;
    return false;
}

// Before the run's first write to the file. A file too large to copy is
// written without a backup, and the user told once. A backup must be a file
// that existed: one that changed since it was last seen, or while it was
// read, or that gave fewer bytes than it said it held, is being written by
// another program, and the change waits until it is done.
bool BackUpBeforeFirstWrite(OpenGame& game, const WriteCheck& check, SaveWrite& write) {
    if (!game.Backups.On || game.History.BackedUp) return true;
    FileStamp before, after;
    if (int e = StampOpenFile(game.SaveFile, before)) return Refuse(write, WriteStatus::BackupFailed, e);
    if (before.Size > LargestBackup) {
        write.TooLargeForBackup = true;
        game.History.BackedUp = true;
        return true;
    }
    const bool seen = game.SaveStamp.Valid ? SameStamps(before, game.SaveStamp) : check.StampCurrent;
    if (!seen) return Refuse(write, WriteStatus::FileBeingWritten);
    std::string bytes;
    if (int e = ReadSaveBytes(game, 0, before.Size, bytes)) return Refuse(write, WriteStatus::BackupFailed, e);
    if (int e = StampOpenFile(game.SaveFile, after)) return Refuse(write, WriteStatus::BackupFailed, e);
    if (!SameStamps(before, after) || std::ssize(bytes) != before.Size)
        return Refuse(write, WriteStatus::FileBeingWritten);
    std::string copy;
    if (int e = MakeBackup(game.Backups, SaveFilePath(game), bytes, copy, write.Reason))
        return Refuse(write, WriteStatus::BackupFailed, e);
    game.History.BackedUp = true;
    return true;
}

// The backup, the write, its flush, and the stamp of the file as it now is.
// A file that shrank since the check is a refused write: nothing is written
// past its new end. The change is told as written only once the disk has it,
// or the user is told that it may not have.
bool PutSaveBytes(OpenGame& game, const WriteCheck& check, SaveWrite& write, const std::string& bytes) {
    if (!BackUpBeforeFirstWrite(game, check, write)) return false;
    const int64_t end = write.Offset + std::ssize(bytes);
    if (int e = TryWriteBytesAt(game.SaveFile, write.Offset, bytes.data(), std::ssize(bytes))) {
        int64_t size = 0;
        if (TryFileSizeInBytes(game.SaveFile, size) == DosOk && size < end) {
            FitSaveFileSize(game);
            return Refuse(write, WriteStatus::FileChanged);
        }
        return Refuse(write, WriteStatus::WriteFailed, e);
    }
    if (int e = TryFlushFileData(game.SaveFile)) {
        write.NotFlushed = true;
        write.DosError = e;
    }
    if (check.StampCurrent) TakeStamp(game.SaveFile, game.SaveStamp);
    return true;
}

// The entries one undo or redo takes, in the order their bytes go back:
// an undo takes a step's last write first.
std::vector<const JournalEntry*> ReplayedEntries(const WriteJournal& journal, bool undo) {
    std::vector<const JournalEntry*> entries;
    const size_t steps = undo ? UndoStepSize(journal) : RedoStepSize(journal);
    for (size_t k = 0; k < steps; ++k)
        entries.push_back(undo ? &journal.Entries[journal.Done - 1 - k] : &journal.Entries[journal.Done + k]);
    return entries;
}

// Puts the part of `bytes` (at offset `at`) that falls inside `into` (at
// offset `start`) over it.
void OverlayBytes(std::string& into, int64_t start, int64_t at, const std::string& bytes) {
    const int64_t from = std::max(start, at);
    const int64_t to = std::min(start + std::ssize(into), at + std::ssize(bytes));
    for (int64_t i = from; i < to; ++i) into[size_t(i - start)] = bytes[size_t(i - at)];
}

// Undo and redo: a step's bytes (a change and the checksums kept with it)
// go back only while the file holds those Tessaly left there, every one of
// them; the checksums' sums follow.
SaveWrite Replay(OpenGame& game, bool undo) {
    SaveWrite write;
    const std::vector<const JournalEntry*> entries = ReplayedEntries(game.History.Journal, undo);
    FollowSavePermission(game);
    if (game.SaveReadOnly) write.Status = WriteStatus::ReadOnly;
    else if (entries.empty()) write.Status = undo ? WriteStatus::NothingToUndo : WriteStatus::NothingToRedo;
    if (write.Status != WriteStatus::Written) return write;
    const JournalEntry* first = undo ? entries.back() : entries.front(); // the step's own change
    write.Offset = first->Offset;
    write.Count = std::ssize(first->New);
    int64_t end = 0;
    for (const JournalEntry* entry : entries) end = std::max<int64_t>(end, entry->Offset + std::ssize(entry->New));
    const WriteCheck check = CheckBeforeWrite(game, end);
    write.DosError = check.DosError;
    if ((write.Status = check.Status) != WriteStatus::Written) return write;
    // A step may write the same bytes twice (a checksum fixed again after a
    // later store upset it): each entry is checked against the file as the
    // entries replayed before it will have left it.
    std::vector<std::pair<int64_t, const std::string*>> replayed;
    for (const JournalEntry* entry : entries) {
        std::string now;
        if (int e = ReadSaveBytes(game, entry->Offset, std::ssize(entry->New), now)) {
            Refuse(write, WriteStatus::WriteFailed, e);
            return write;
        }
        for (const auto& [offset, bytes] : replayed) OverlayBytes(now, entry->Offset, offset, *bytes);
        replayed.emplace_back(entry->Offset, undo ? &entry->Old : &entry->New);
        if (now != (undo ? entry->New : entry->Old)) {
            write.Status = undo ? WriteStatus::BytesDifferOnUndo : WriteStatus::BytesDifferOnRedo;
            return write;
        }
    }
    for (const JournalEntry* entry : entries) {
        const std::string& restored = undo ? entry->Old : entry->New;
        SaveWrite part;
        part.Offset = entry->Offset;
        if (!PutSaveBytes(game, check, part, restored)) {
            if (entry == entries.front()) return part; // nothing was written
            break;                                     // what went back stays journalled as undone
        }
        write.NotFlushed = write.NotFlushed || part.NotFlushed;
        if (entry != first) write.AlsoWritten.push_back({entry->Offset, std::ssize(restored)});
        FollowReplayedBytes(game.Checksums, OpenFileBytes(game.SaveFile), entry->Offset, undo ? entry->New : entry->Old);
        undo ? MarkUndone(game.History.Journal) : MarkRedone(game.History.Journal);
    }
    return write;
}

// The stored bytes of the rules go in after the write that changed them,
// journalled as part of its step. A store that cannot be written is left
// out (the status then says the rule fails).
StoreWriter JoinedStoreWriter(OpenGame& game, const WriteCheck& check, SaveWrite& write) {
    return [&game, check, &write](int64_t offset, const std::string& bytes) {
        std::string before;
        if (ReadSaveBytes(game, offset, std::ssize(bytes), before) != DosOk) return;
        SaveWrite part;
        part.Offset = offset;
        if (!PutSaveBytes(game, check, part, bytes)) return;
        write.NotFlushed = write.NotFlushed || part.NotFlushed;
        RecordJoinedWrite(game.History.Journal, offset, std::move(before), bytes);
        write.AlsoWritten.push_back({offset, std::ssize(bytes)});
    };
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
    write.DosError = check.DosError;
    if ((write.Status = check.Status) != WriteStatus::Written) return write;
    std::string written(static_cast<const char*>(bytes), static_cast<size_t>(count));
    std::string old;
    if (int e = ReadSaveBytes(game, offset, count, old)) {
        Refuse(write, WriteStatus::WriteFailed, e);
        return write;
    }
    if (old == written) return write;
    if (!PutSaveBytes(game, check, write, written)) return write;
    RecordWrite(game.History.Journal, offset, old, std::move(written));
    KeepChecksums(game.Checksums, OpenFileBytes(game.SaveFile), offset, old, JoinedStoreWriter(game, check, write));
    return write;
}

// The first stored bytes written start the step; the others join it.
SaveWrite FixChecksums(OpenGame& game, int index) {
    SaveWrite write;
    int64_t size = 0;
    if (int e = TryFileSizeInBytes(game.SaveFile, size)) {
        Refuse(write, WriteStatus::WriteFailed, e);
        return write;
    }
    const WriteCheck check = CheckBeforeWrite(game, size);
    write.DosError = check.DosError;
    if ((write.Status = check.Status) != WriteStatus::Written) return write;
    ChecksumState& state = game.Checksums;
    const ByteSource file = OpenFileBytes(game.SaveFile);
    bool first = true;
    bool refused = false;
    const StoreWriter joined = JoinedStoreWriter(game, check, write);
    const StoreWriter writer = [&](int64_t offset, const std::string& bytes) {
        if (refused) return;
        if (!first) return joined(offset, bytes);
        std::string before;
        if (int e = ReadSaveBytes(game, offset, std::ssize(bytes), before)) {
            refused = !Refuse(write, WriteStatus::WriteFailed, e);
            return;
        }
        write.Offset = offset;
        write.Count = std::ssize(bytes);
        if (!PutSaveBytes(game, check, write, bytes)) {
            refused = true;
            return;
        }
        RecordWrite(game.History.Journal, offset, std::move(before), bytes);
        first = false;
    };
    // A store that lies in an earlier rule's range upsets that rule again:
    // fixing all goes round once more while anything was written, at most
    // once a rule.
    const int rules = int(std::ssize(state.File.Rules));
    for (int pass = 0; pass <= rules && !refused; ++pass) {
        bool wrote = false;
        for (int i = 0; i < rules && !refused; ++i)
            if ((index < 0 || i == index) && !state.Checks[size_t(i)].Holds) wrote = FixRule(state, file, i, writer) || wrote;
        if (!wrote || index >= 0) break;
    }
    return write;
}

std::vector<std::string> LoadChecksumRules(OpenGame& game) {
    LoadRulesFile(game.Checksums, RulesFileNameFor(ModuleFilePath(game)));
    CheckAllRules(game.Checksums, OpenFileBytes(game.SaveFile));
    return RulesProblemLines(game.Checksums);
}

void RecheckChecksums(OpenGame& game) {
    if (game.SaveFile.Handle >= 0) CheckAllRules(game.Checksums, OpenFileBytes(game.SaveFile));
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
    CloseFileWatch(game.Watch);
    game.SplitScreen = false;
}
