// The POSIX calls of the file layer, with DOS error codes for their failures
// and the faults and signals the tests inject into them.
#include "fs/HostIo.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "fs/FileSystem.h"

// The single plan that every Host wrapper consults before its real call. It is process-wide state,
// set by InjectFault or InjectSignal and cleared by ResetFaults.
FaultPlan Faults;

void ResetFaults() { Faults = FaultPlan{}; }

void InjectFault(HostCall call, int nth, int err) {
    // Starting from a fresh plan puts Counted back to zero and clears Failed and NoReplaceMissing,
    // so the count runs from this call on.
    Faults = FaultPlan{};
    Faults.Call = call;
    Faults.FailAt = nth;
    Faults.Errno = err;
}

void InjectSignal(HostCall call, int nth, int sig) {
    // Errno stays 0 here because a signal plan never makes FaultDue report a failure; only the
    // signal is raised.
    InjectFault(call, nth, 0);
    Faults.Signal = sig;
}

bool FaultDue(HostCall call) {
    // Reading a directory takes one call for each entry, and reads and looks
    // come before anything is changed: only a plan that names them counts them.
    // A watch that cannot be made only means looking by the clock: it too
    // counts only where a plan names it.
    const bool looks = call == HostCall::ReadDir || call == HostCall::Read || call == HostCall::Stat ||
                       call == HostCall::StatName || call == HostCall::Watch;
    // For example, a plan of Any with FailAt 2 counts an Open as 1, skips a Read, and makes the
    // following Write the second and failing call.
    bool counted = Faults.Call == call || (Faults.Call == HostCall::Any && !looks);
    if (Faults.FailAt == 0 || !counted) return false;
    // Once the chosen call has passed, Counted is beyond FailAt and never equals it again, so a
    // plan fails at most one call.
    if (++Faults.Counted != Faults.FailAt) return false;
    Faults.Failed = true;
    Faults.FailedCall = call;
    // A signal whose handler returns lets the call be made: that is how a
    // test has another program act at an exact moment of a save.
    if (Faults.Signal) {
        raise(Faults.Signal);
        // Returning false lets the wrapper go on to the real system call once the handler has
        // returned.
        return false;
    }
    errno = Faults.Errno;
    return true;
}

int HostOpenAt(int dirFd, const char* path, int flags, mode_t mode) {
    if (FaultDue(HostCall::Open)) return -1;
    return openat(dirFd, path, flags, mode);
}

ssize_t HostPwrite(int fd, const void* buffer, size_t count, off_t offset) {
    if (FaultDue(HostCall::Write)) return -1;
    return pwrite(fd, buffer, count, offset);
}

int HostFsync(int fd) {
    if (FaultDue(HostCall::Fsync)) return -1;
    return fsync(fd);
}

int HostFdatasync(int fd) {
    if (FaultDue(HostCall::Fsync)) return -1;
    return fdatasync(fd);
}

ssize_t HostPread(int fd, void* buffer, size_t count, off_t offset) {
    if (FaultDue(HostCall::Read)) return -1;
    return pread(fd, buffer, count, offset);
}

int HostWatchInit() {
    if (FaultDue(HostCall::Watch)) return -1;
    return inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
}

int HostWatchAdd(int fd, const char* path, uint32_t mask) {
    if (FaultDue(HostCall::Watch)) return -1;
    return inotify_add_watch(fd, path, mask);
}

int HostStatName(const char* path, struct stat* st) {
    if (FaultDue(HostCall::StatName)) return -1;
    return stat(path, st);
}

int HostFstat(int fd, struct stat* st) {
    if (FaultDue(HostCall::Stat)) return -1;
    return fstat(fd, st);
}

int HostClose(int fd) {
    if (FaultDue(HostCall::Close)) {
        close(fd); // the descriptor is gone after a failed close too
        return -1;
    }
    return close(fd);
}

int HostRenameAt(int fromDir, const char* from, int toDir, const char* to) {
    if (FaultDue(HostCall::Rename)) return -1;
    return renameat(fromDir, from, toDir, to);
}

int HostRenameNoReplace(int fromDir, const char* from, int toDir, const char* to) {
    if (FaultDue(HostCall::Rename)) return -1;
    // This is checked after FaultDue, so a planned Rename fault is still counted and takes
    // precedence over it.
    if (Faults.NoReplaceMissing) {
        errno = EINVAL;
        return -1;
    }
    return renameat2(fromDir, from, toDir, to, RENAME_NOREPLACE);
}

int HostLinkAt(int fromDir, const char* from, int toDir, const char* to) {
    if (FaultDue(HostCall::Link)) return -1;
    return linkat(fromDir, from, toDir, to, 0);
}

int HostUnlinkAt(int dirFd, const char* path) {
    if (FaultDue(HostCall::Unlink)) return -1;
    return unlinkat(dirFd, path, 0);
}

int HostFchown(int fd, uid_t uid, gid_t gid) {
    if (FaultDue(HostCall::Chown)) return -1;
    return fchown(fd, uid, gid);
}

int HostFchmod(int fd, mode_t mode) {
    if (FaultDue(HostCall::Chmod)) return -1;
    return fchmod(fd, mode);
}

int HostFtruncate(int fd, off_t size) {
    if (FaultDue(HostCall::Truncate)) return -1;
    return ftruncate(fd, size);
}

dirent* HostReadDir(DIR* dir) {
    // A planned ReadDir fault returns nullptr with errno set, which callers see the same way as a
    // real read failure.
    if (FaultDue(HostCall::ReadDir)) return nullptr;
    return readdir(dir);
}

std::string HostDirectoryOf(const std::string& hostPath) {
    // For example "a/b" gives "a", "/x" gives "/", and "name" gives ".".
    size_t slash = hostPath.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return hostPath.substr(0, slash);
}

namespace {
bool DirectoryExists(const std::string& hostPath) {
    struct stat st;
    return stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool InGroup(const HostUser& user, gid_t gid) {
    return gid == user.Gid || std::find(user.Groups.begin(), user.Groups.end(), gid) != user.Groups.end();
}
} // namespace

HostUser CurrentHostUser() {
    HostUser user{geteuid(), getegid(), {}};
    int n = getgroups(0, nullptr);
    if (n <= 0) return user;
    user.Groups.resize(static_cast<size_t>(n));
    n = getgroups(n, user.Groups.data());
    // If the second call fails it returns -1, and the list is cut to empty rather than left full
    // of zeros.
    user.Groups.resize(static_cast<size_t>(std::max(n, 0)));
    return user;
}

bool IsReadOnlyFor(const struct stat& st, const HostUser& user) {
    mode_t writeBit;
    if (st.st_uid == user.Uid)
        writeBit = S_IWUSR;
    else if (InGroup(user, st.st_gid))
        writeBit = S_IWGRP;
    else
        writeBit = S_IWOTH;
    return (st.st_mode & writeBit) == 0;
}

bool IsReadOnlyForUser(const struct stat& st) { return IsReadOnlyFor(st, CurrentHostUser()); }

int DosErrorFromErrno(int err, const std::string& hostPath, int otherwise) {
    switch (err) {
    case ENOENT:
    case ELOOP: // a name that leads nowhere, like a broken link
        // For example, a missing "dir/f" is file not found while "dir" exists, and path not found
        // when "dir" is missing too. An empty path skips the look and counts as file not found.
        if (hostPath.empty() || DirectoryExists(HostDirectoryOf(hostPath))) return ErrFileNotFound;
        return ErrPathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG: return ErrPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EBUSY:
    case EEXIST: return ErrAccessDenied;
    case EMFILE:
    case ENFILE: return ErrTooManyOpenFiles;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return ErrDiskWrite;
    case ENOMEM: return ErrOutOfMemory;
    default: return otherwise;
    }
}

int DirectoryErrorFromErrno(int err) {
    // A missing directory is always path not found here. Other errors go through the general
    // mapping with an empty path, so no directory is looked at.
    if (err == ENOENT || err == ELOOP) return ErrPathNotFound;
    if (err == EIO) return ErrDiskRead;
    return DosErrorFromErrno(err, "", ErrPathNotFound);
}

int OpenRegularFile(const std::string& hostPath, bool forWriting, int& fd) {
    fd = -1;
    struct stat st;
    if (stat(hostPath.c_str(), &st) != 0)
        return DosErrorFromErrno(errno, hostPath, ErrAccessDenied);
    // This is refused from the stat alone, before any open, so nothing opens a device or FIFO.
    if (!S_ISREG(st.st_mode)) return ErrAccessDenied;
    if (forWriting && IsReadOnlyForUser(st)) return ErrAccessDenied;
    // O_NONBLOCK: should the name have become a FIFO since the look above,
    // the open still returns at once, and the look below refuses it.
    int h = HostOpenAt(AT_FDCWD, hostPath.c_str(),
                       (forWriting ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (h < 0) return DosErrorFromErrno(errno, hostPath, ErrAccessDenied);
    // The name may have changed since the stat above. Fstat on the descriptor checks the file
    // actually opened, and the descriptor is closed on any mismatch.
    if (fstat(h, &st) != 0 || !S_ISREG(st.st_mode) || (forWriting && IsReadOnlyForUser(st))) {
        close(h);
        return ErrAccessDenied;
    }
    int flags = fcntl(h, F_GETFL);
    // With the file known to be regular, the non-blocking flag is cleared so the descriptor
    // behaves as an ordinary blocking one from here on.
    if (flags < 0 || fcntl(h, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        // Saved before close, which may overwrite errno.
        int e = errno;
        close(h);
        return DosErrorFromErrno(e, hostPath, ErrAccessDenied);
    }
    fd = h;
    return DosOk;
}

int64_t ReadFullyAt(int fd, int64_t offset, void* buffer, int64_t count) {
    auto* p = static_cast<char*>(buffer);
    int64_t done = 0;
    // Retries on EINTR and on short reads. A zero return is the end of the file, so the count
    // returned may be less than asked.
    while (done < count) {
        ssize_t n = HostPread(fd, p + done, static_cast<size_t>(count - done), offset + done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += n;
    }
    return done;
}

int WriteFullyAt(int fd, int64_t offset, const void* buffer, int64_t count) {
    auto* p = static_cast<const char*>(buffer);
    int64_t done = 0;
    while (done < count) {
        ssize_t n = HostPwrite(fd, p + done, static_cast<size_t>(count - done), offset + done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return DosErrorFromErrno(errno, "", ErrDiskWrite);
        // A write that takes no bytes would loop forever, so it ends the write with a disk write
        // error.
        if (n == 0) return ErrDiskWrite;
        done += n;
    }
    return DosOk;
}
