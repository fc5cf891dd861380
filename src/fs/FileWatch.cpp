// The kernel's watch of the files a screen shows (inotify), with the file
// systems on which it cannot be trusted left to the clock.
#include "fs/FileWatch.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include "fs/HostIo.h"

namespace {
constexpr uint32_t FileEvents = IN_MODIFY | IN_CLOSE_WRITE | IN_MOVE_SELF | IN_DELETE_SELF | IN_ATTRIB;
constexpr uint32_t FolderEvents = IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_ONLYDIR;

// File systems whose files other machines (or a user-space server) change
// without the kernel here seeing it: the kernel's watch would stay silent.
constexpr long RemoteFileSystems[] = {
    0x6969,              // NFS
    0x517B,              // SMB
    0xFF534D42,          // CIFS
    0xFE534D42,          // SMB2
    0x65735546,          // FUSE (sshfs and the like)
    0x01021997,          // 9P
    0x00C36400,          // Ceph
    0x5346414F,          // AFS
    0x73757245,          // Coda
    0x564C,              // NCP
};

bool OnRemoteFileSystem(const std::string& hostPath) {
    struct statfs fs;
    if (statfs(hostPath.c_str(), &fs) != 0) return true;
    for (long type : RemoteFileSystems)
        if (static_cast<long>(fs.f_type) == type) return true;
    return false;
}

std::string LastPart(const std::string& hostPath) {
    const size_t slash = hostPath.rfind('/');
    return slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
}

// A watch number is given back to the kernel only when no other slot uses
// it: two files in one folder share the folder's.
bool UsedElsewhere(const FileWatch& watch, int slot, int id) {
    for (int s = 0; s < WatchedFileSlots; ++s)
        if (s != slot && (watch.Files[s].FileId == id || watch.Files[s].FolderId == id)) return true;
    return false;
}

void GiveBack(FileWatch& watch, int slot, int& id) {
    if (id >= 0 && watch.Fd >= 0 && !UsedElsewhere(watch, slot, id)) inotify_rm_watch(watch.Fd, id);
    id = -1;
}

bool OpenKernelWatch(FileWatch& watch) {
    if (watch.Fd >= 0) return true;
    if (watch.NoKernelWatch) return false;
    watch.Fd = HostWatchInit();
    watch.NoKernelWatch = watch.Fd < 0;
    return !watch.NoKernelWatch;
}

bool ForgetId(FileWatch& watch, int id) {
    bool found = false;
    for (WatchedFile& file : watch.Files) {
        if (file.FileId == id) file.FileId = -1, found = true;
        if (file.FolderId == id) file.FolderId = -1, found = true;
    }
    return found;
}

// Whether one event concerns a watched file. A watch the kernel dropped (its
// file deleted, its file system unmounted) is forgotten; the file's own
// events have already said why. (A watch given back on purpose is no
// longer any slot's.)
bool Concerns(FileWatch& watch, const inotify_event& event) {
    if (event.mask & IN_Q_OVERFLOW) return true;
    if (event.mask & IN_IGNORED) return ForgetId(watch, event.wd);
    for (const WatchedFile& file : watch.Files) {
        if (file.FileId >= 0 && event.wd == file.FileId) return true;
        if (file.FolderId >= 0 && event.wd == file.FolderId && event.len > 0 && file.Name == event.name) return true;
    }
    return false;
}
} // namespace

FileWatch::~FileWatch() { CloseFileWatch(*this); }

bool WatchFile(FileWatch& watch, int slot, const std::string& hostPath, uint64_t device, uint64_t inode) {
    WatchedFile& file = watch.Files[slot];
    const bool same = file.HostPath == hostPath && file.Device == device && file.Inode == inode;
    if (same && (file.ByClock || (file.FileId >= 0 && file.FolderId >= 0))) return !file.ByClock;
    UnwatchFile(watch, slot);
    file.HostPath = hostPath;
    file.Name = LastPart(hostPath);
    file.Device = device;
    file.Inode = inode;
    file.ByClock = true;
    if (OnRemoteFileSystem(hostPath) || !OpenKernelWatch(watch)) return false;
    // The folder first: a file moved over the name from now on is told
    // either way.
    file.FolderId = HostWatchAdd(watch.Fd, HostDirectoryOf(hostPath).c_str(), FolderEvents);
    if (file.FolderId < 0) return false;
    file.FileId = HostWatchAdd(watch.Fd, hostPath.c_str(), FileEvents);
    if (file.FileId < 0) {
        GiveBack(watch, slot, file.FolderId);
        return false;
    }
    file.ByClock = false;
    return true;
}

void UnwatchFile(FileWatch& watch, int slot) {
    WatchedFile& file = watch.Files[slot];
    GiveBack(watch, slot, file.FileId);
    GiveBack(watch, slot, file.FolderId);
    file = WatchedFile{};
}

bool WatchNeedsClock(const FileWatch& watch) {
    for (const WatchedFile& file : watch.Files)
        if (file.ByClock) return true;
    return false;
}

bool TakeWatchEvents(FileWatch& watch) {
    if (watch.Fd < 0) return false;
    bool concerned = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = read(watch.Fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        // The kernel pads each event's name so that the next event is
        // aligned.
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= n;) {
            const inotify_event* event = reinterpret_cast<const inotify_event*>(buffer + at);
            concerned = Concerns(watch, *event) || concerned;
            at += ssize_t(sizeof(inotify_event)) + event->len;
        }
    }
    return concerned;
}

void CloseFileWatch(FileWatch& watch) {
    if (watch.Fd >= 0) close(watch.Fd);
    watch.Fd = -1;
    watch.NoKernelWatch = false; // the next visit tries again
    for (WatchedFile& file : watch.Files) file = WatchedFile{};
}
