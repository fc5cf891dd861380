#pragma once
// Noticing that another program (the game, running beside Tessaly) wrote,
// replaced or deleted the saved game file or the second file while a screen
// shows them: by their size and modification time, looked at while the
// screen waits for a key, a few times a second.
#include "fs/FileSystem.h"
#include "game/OpenGame.h"
#include "ui/Keys.h"

constexpr int WatchIntervalMs = 250;

// How a file is now, against its stamp.
enum class FileLook : uint8_t {
    Same,
    Changed,  // written in place: its size or modification time differ
    Replaced, // its name leads to another file now (a new copy renamed over it)
    Gone,     // its name leads to no file
};
// Stamps the open file as it is now, at the host path its DOS name leads to;
// false (the stamp not valid) when the name leads nowhere.
bool TakeStamp(const DosFile& file, FileStamp& stamp);
// A stamp taken of another open file (one the program opened anew) counts as
// the same: only the path and the file's own changes count.
FileLook LookAtFile(const DosFile& file, const FileStamp& stamp);

// What changed since the last look. The game has followed: a replaced file
// is opened again, SaveFileSize fits the files as they are now, and the
// stamps are new. What depends on the bytes (values, views) is for the
// screens to read again.
struct DiskChange {
    bool Save = false;     // the saved game file was written or replaced
    bool SaveGone = false; // its name leads to no file now (said once)
    bool Second = false;   // the second file of the split
};
bool AnyChange(const DiskChange& change);
DiskChange CheckGameFilesOnDisk(OpenGame& game);

// Sets SaveFileSize from the files as they are now: the saved game file's
// size, or while split the smaller of the two, at most the largest offset.
void FitSaveFileSize(OpenGame& game);

// Waits for a key, looking at the game's files every WatchIntervalMs while
// none comes. Returns the key, or NoKey when a file changed (change says
// which); nothing is looked at while keys come.
KeyEvent WaitForKeyWatchingFiles(OpenGame& game, DiskChange& change);
