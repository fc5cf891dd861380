#pragma once
// Being told by the kernel (inotify) that a file was written, replaced,
// deleted or given other permissions, rather than looking at it by the
// clock. Where the kernel cannot tell (no inotify, no watches left, a file
// system whose changes from elsewhere it never sees, such as a network or
// FUSE one) the watch says so, and the caller looks by the clock instead.
#include <cstdint>
#include <string>

constexpr int WatchedFileSlots = 2;

// One file watched, by its own watch (written, closed after writing, moved,
// deleted, permissions changed) and its folder's (a file moved or created
// under its name, or its name removed). Invariants: FileId and FolderId are
// the kernel's watch numbers, -1 when not watched; Device and Inode name the
// file FileId watches; Name is the last part of HostPath, as the folder's
// events name it; ByClock: the kernel cannot watch this file, and the
// caller must look at it by the clock.
struct WatchedFile {
    std::string HostPath;
    std::string Name;
    uint64_t Device = 0;
    uint64_t Inode = 0;
    int FileId = -1;
    int FolderId = -1;
    bool ByClock = false;
};

// Invariants: Fd is the non-blocking inotify descriptor once a file has been
// watched, -1 before and when it could not be made (NoKernelWatch then set:
// every file is looked at by the clock). The descriptor is closed with the
// record.
struct FileWatch {
    int Fd = -1;
    bool NoKernelWatch = false;
    WatchedFile Files[WatchedFileSlots];

    FileWatch() = default;
    ~FileWatch();
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;
};

// Watches in slot the file at hostPath, which is the file device and inode
// name; a slot that watches that very file already is left as it is. False
// when the kernel cannot watch it: the slot is then looked at by the clock.
bool WatchFile(FileWatch& watch, int slot, const std::string& hostPath, uint64_t device, uint64_t inode);
void UnwatchFile(FileWatch& watch, int slot);
// True when some file watched must be looked at by the clock.
bool WatchNeedsClock(const FileWatch& watch);
// Reads every event waiting, without waiting; true when one concerned a file
// watched (the file itself, or its name in its folder) or events were lost.
bool TakeWatchEvents(FileWatch& watch);
void CloseFileWatch(FileWatch& watch);
