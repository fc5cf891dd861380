#pragma once
// Noticing that another program (the game, running beside Tessaly) wrote,
// replaced or deleted the saved game file or the second file while a screen
// shows them: by their size and modification time, looked at while the
// screen waits for a key, a few times a second.
#include "game/OpenGame.h"

constexpr int WatchIntervalMs = 250;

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

// One look, as a screen's wait for a key makes it while the user is idle:
// true when a file changed (change says which).
bool LookForDiskChange(OpenGame& game, DiskChange& change);
