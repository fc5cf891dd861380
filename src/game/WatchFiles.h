#pragma once
// Noticing that another program (the game, running beside Tessaly) wrote,
// replaced or deleted the saved game file or the second file, or changed
// the saved game file's permission, while a screen shows them. The kernel
// tells when to look (inotify), so an idle screen sleeps; where it cannot,
// the files are looked at by the clock, a few times a second. What changed
// is judged the same way in both: by the files' identity, size, time and
// permission.
#include "game/OpenGame.h"

// How often the files are looked at where the kernel cannot watch them.
constexpr int WatchIntervalMs = 250;

// What changed since the last look. The game has followed: a replaced file
// is opened again, SaveFileSize fits the files as they are now, and the
// stamps are new. What depends on the bytes (values, views) is for the
// screens to read again.
struct DiskChange {
    bool Save = false;     // the saved game file was written or replaced
    bool SaveGone = false; // its name leads to no file now (said once)
    bool Second = false;   // the second file of the split
    // The saved game file may now be written, or no longer (SaveReadOnly
    // says which).
    bool Permission = false;
};
bool AnyChange(const DiskChange& change);
DiskChange CheckGameFilesOnDisk(OpenGame& game);

// How a screen waits for a key meanwhile: woken by Descriptor (-1: none),
// and looking every TickMs (-1: never).
struct DiskWatchWait {
    int Descriptor = -1;
    int TickMs = -1;
};
// Before each wait: the kernel's watch follows the files open now. A file
// it cannot watch has the wait look by the clock.
DiskWatchWait PrepareDiskWatch(OpenGame& game);

// The look a screen's wait makes when woken or at its tick: true when a file
// changed (change says which). Without a tick, only what the kernel told of
// the files has them looked at.
bool LookForDiskChange(OpenGame& game, DiskChange& change);
