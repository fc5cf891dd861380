#pragma once
// The game the user has opened: a copy of its record, its saved game file and
// what stays with it while it is open (the split screen's second file, the
// last Find, the places of the last V and the type M offers). The games screen builds one when a game is opened; the module
// screen, the tools screen and every tool command work on it by reference,
// and it is gone when the game is closed.
#include <cstdint>
#include <string>
#include <vector>

#include "fs/FileSystem.h"
#include "fs/FileWatch.h"
#include "game/ChecksumState.h"
#include "game/GameRecord.h"
#include "game/SaveGuard.h"
#include "game/SearchState.h"
#include "game/ValueChangesState.h"
#include "game/WriteStatus.h"

// The search that R in the tools repeats: whichever of F and V searched last.
enum class RepeatedSearch : uint8_t { None, Find, ValueChanges };

// Invariants: SaveFile is open for reading and writing while the module
// screen runs. SaveFileSize is the size of the saved game file, or while
// SplitScreen the smaller of the two files' sizes, so that every offset the
// module and the tools reach exists in both. SecondFile is open, for reading
// only, exactly while SplitScreen; SecondFileName is kept between splits so
// that the next Split offers it.
struct OpenGame {
    explicit OpenGame(const GameRecord& game) : Game(game) {}

    GameRecord Game;
    DosFile SaveFile;
    int32_t SaveFileSize = 0;
    // The file could be opened for reading only: every change of it is
    // refused. The stamps are how the two files looked when last seen.
    bool SaveReadOnly = false;
    // The module file exists but may only be read: its variables are shown
    // and their values changed, but no definition is changed.
    bool ModuleReadOnly = false;
    FileStamp SaveStamp;
    FileStamp SecondStamp;
    // The kernel's watch of the two files while a screen shows them: the
    // saved game file in slot 0, the second file in slot 1.
    FileWatch Watch;
    // Lent by the games screen for the visit (LendHistory): backups are off
    // until then.
    BackupSettings Backups;
    SaveHistoryRecord History;
    bool SplitScreen = false;
    DosFile SecondFile;
    std::string SecondFileName;
    SearchStateRecord Search;
    ValueChangesRecord ValueChanges;
    RepeatedSearch LastSearch = RepeatedSearch::None;
    OfferedTypeRecord OfferedType;
    // The rules file beside the module, read when the module screen opens.
    ChecksumState Checksums;
};

// The game's files: the module by its bare name, which the screens show,
// and by its path in the start-up directory, where it is read and written;
// the saved game file by its directory and name.
std::string ModuleFileName(const OpenGame& game);
std::string ModuleFilePath(const OpenGame& game);
std::string SaveFilePath(const OpenGame& game);
std::string SaveFilePath(const GameRecord& game);

// The one rule for opening a saved game file: for reading and writing, or,
// when it may not be written, for reading only (readOnly says which; such a
// file is opened for viewing). Returns 0 or the DOS code of why it cannot be
// opened at all, the file then not open.
int OpenSaveFileAt(DosFile& file, const std::string& path, bool& readOnly);
// The game's saved game file by that rule (SaveReadOnly), stamped.
int OpenSaveFile(OpenGame& game);
// The saved game file's permission as it is now, followed: a file that may
// now be written is opened again for writing, one that may no longer be is
// opened again for reading only (the new handle first; should it fail, the
// old one is kept, and only read). A file whose name now leads elsewhere is
// left to the look that notices it. True when SaveReadOnly changed.
bool FollowSavePermission(OpenGame& game);
// Whether the saved game file may only be viewed, by its permission as it
// is now (followed first): the test a screen makes before it asks for a
// change.
bool SaveIsReadOnlyNow(OpenGame& game);
// Whether the game's saved game file opens by that rule, without keeping it
// open: 0, or the DOS code of why not.
int CheckSaveFileOpens(const GameRecord& game);

// The one way bytes go into the saved game file: a value typed on the module
// screen and a byte altered in the tools both end here, and so do undo and
// redo. Before each write the file's name must still lead to the open file,
// and before the run's first write to the file a backup is made (when
// backups are on); the write is journalled so that it can be undone. The
// bytes must lie inside the file; the file never changes size.
SaveWrite WriteSaveBytes(OpenGame& game, int64_t offset, const void* bytes, int64_t count);
// Takes back the last write still in effect, or makes the last one undone
// again; refused when the file no longer holds the bytes Tessaly left there.
SaveWrite UndoSaveWrite(OpenGame& game);
SaveWrite RedoSaveWrite(OpenGame& game);
// Every checksum rule's stored bytes kept with a write: after a write, each
// rule whose ranges it touched is computed again and stored in the same
// journalled step (see KeepChecksums). FixChecksums writes the stored bytes
// of rule index as computed, or of every rule that fails when index is -1,
// as one journalled step; Written with Count 0 when nothing needed fixing.
SaveWrite FixChecksums(OpenGame& game, int index);
// The rules file beside the module read and checked against the saved game
// file (which must be open); what the user is to be told of it.
std::vector<std::string> LoadChecksumRules(OpenGame& game);
// Every rule checked afresh, after the file changed on disk.
void RecheckChecksums(OpenGame& game);

// Gives the game the run's backup settings and the history of its saved
// game file before a visit; takes the history back after it.
void LendHistory(RunHistories& run, OpenGame& game);
void TakeBackHistory(RunHistories& run, OpenGame& game);

// Sets SaveFileSize from the files as they are now: the saved game file's
// size, or while split the smaller of the two, at most the largest offset.
void FitSaveFileSize(OpenGame& game);

// Closes the saved game file and the second file, whichever are open, and
// their watch; the screen is no longer split.
void CloseGameFiles(OpenGame& game);
