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

int OpenSaveFile(OpenGame& game) {
    if (game.SaveFile.Handle >= 0) CloseFile(game.SaveFile);
    if (int e = OpenSaveFileAt(game.SaveFile, SaveFilePath(game), game.SaveReadOnly)) return e;
    TakeStamp(game.SaveFile, game.SaveStamp);
    return DosOk;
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

// The entries one undo or redo takes, in the order their bytes go back:
// an undo takes a step's last write first.
std::vector<const JournalEntry*> ReplayedEntries(const WriteJournal& journal, bool undo) {
    std::vector<const JournalEntry*> entries;
    const size_t steps = undo ? UndoStepSize(journal) : RedoStepSize(journal);
    for (size_t k = 0; k < steps; ++k)
        entries.push_back(undo ? &journal.Entries[journal.Done - 1 - k] : &journal.Entries[journal.Done + k]);
    return entries;
}

// Undo and redo: a step's bytes go back only while the file holds those
// Tessaly left there, every one of them; the checksums' sums follow.
SaveWrite Replay(OpenGame& game, bool undo) {
    SaveWrite write;
    const std::vector<const JournalEntry*> entries = ReplayedEntries(game.History.Journal, undo);
    if (game.SaveReadOnly) write.Status = WriteStatus::ReadOnly;
    else if (entries.empty()) write.Status = undo ? WriteStatus::NothingToUndo : WriteStatus::NothingToRedo;
    if (write.Status != WriteStatus::Written) return write;
    const JournalEntry* first = undo ? entries.back() : entries.front(); // the step's own change
    write.Offset = first->Offset;
    write.Count = std::ssize(first->New);
    int64_t end = 0;
    for (const JournalEntry* entry : entries) {
        end = std::max<int64_t>(end, entry->Offset + std::ssize(entry->New));
        if (entry != first) write.AlsoWritten.push_back({entry->Offset, std::ssize(entry->New)});
    }
    const WriteCheck check = CheckBeforeWrite(game, end);
    if ((write.Status = check.Status) != WriteStatus::Written) return write;
    for (const JournalEntry* entry : entries) {
        if (ReadSaveBytes(game, entry->Offset, std::ssize(entry->New)) != (undo ? entry->New : entry->Old)) {
            write.Status = undo ? WriteStatus::BytesDifferOnUndo : WriteStatus::BytesDifferOnRedo;
            write.AlsoWritten.clear();
            return write;
        }
    }
    if (!BackUpBeforeFirstWrite(game, write)) return write;
    const ByteSource file = OpenFileBytes(game.SaveFile);
    for (const JournalEntry* entry : entries) {
        const std::string& restored = undo ? entry->Old : entry->New;
        WriteBytesAt(game.SaveFile, entry->Offset, restored.data(), std::ssize(restored));
        FollowReplayedBytes(game.Checksums, file, entry->Offset, undo ? entry->New : entry->Old);
        undo ? MarkUndone(game.History.Journal) : MarkRedone(game.History.Journal);
    }
    if (check.StampCurrent) TakeStamp(game.SaveFile, game.SaveStamp);
    return write;
}

// The stored bytes of the rules go in after the write that changed them,
// journalled as part of its step.
StoreWriter JoinedStoreWriter(OpenGame& game, SaveWrite& write) {
    return [&game, &write](int64_t offset, const std::string& bytes) {
        std::string before = ReadSaveBytes(game, offset, std::ssize(bytes));
        WriteBytesAt(game.SaveFile, offset, bytes.data(), std::ssize(bytes));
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
    if ((write.Status = check.Status) != WriteStatus::Written) return write;
    std::string written(static_cast<const char*>(bytes), static_cast<size_t>(count));
    std::string old = ReadSaveBytes(game, offset, count);
    if (old == written) return write;
    if (!PutSaveBytes(game, check, write, written)) return write;
    RecordWrite(game.History.Journal, offset, old, std::move(written));
    KeepChecksums(game.Checksums, OpenFileBytes(game.SaveFile), offset, old, JoinedStoreWriter(game, write));
    if (check.StampCurrent && !write.AlsoWritten.empty()) TakeStamp(game.SaveFile, game.SaveStamp);
    return write;
}

// The first stored bytes written start the step; the others join it.
SaveWrite FixChecksums(OpenGame& game, int index) {
    SaveWrite write;
    const int64_t size = FileSizeInBytes(game.SaveFile);
    const WriteCheck check = CheckBeforeWrite(game, size);
    if ((write.Status = check.Status) != WriteStatus::Written) return write;
    ChecksumState& state = game.Checksums;
    const ByteSource file = OpenFileBytes(game.SaveFile);
    bool first = true;
    bool refused = false;
    const StoreWriter joined = JoinedStoreWriter(game, write);
    const StoreWriter writer = [&](int64_t offset, const std::string& bytes) {
        if (refused) return;
        if (!first) return joined(offset, bytes);
        write.Offset = offset;
        write.Count = std::ssize(bytes);
        if (!BackUpBeforeFirstWrite(game, write)) {
            refused = true;
            return;
        }
        std::string before = ReadSaveBytes(game, offset, std::ssize(bytes));
        WriteBytesAt(game.SaveFile, offset, bytes.data(), std::ssize(bytes));
        RecordWrite(game.History.Journal, offset, std::move(before), bytes);
        first = false;
    };
    for (int i = 0; i < std::ssize(state.File.Rules); ++i)
        if ((index < 0 || i == index) && !state.Checks[size_t(i)].Holds) FixRule(state, file, i, writer);
    if (check.StampCurrent && !first) TakeStamp(game.SaveFile, game.SaveStamp);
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
    game.SplitScreen = false;
}
