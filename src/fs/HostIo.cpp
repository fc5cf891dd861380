#include "fs/HostIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "fs/FileSystem.h"

std::string HostDirectoryOf(const std::string& hostPath) {
    size_t slash = hostPath.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return hostPath.substr(0, slash);
}

namespace {
bool InGroup(gid_t gid) {
    if (gid == getegid()) return true;
    int n = getgroups(0, nullptr);
    if (n <= 0) return false;
    std::vector<gid_t> groups(static_cast<size_t>(n));
    n = getgroups(n, groups.data());
    for (int i = 0; i < n; ++i)
        if (groups[static_cast<size_t>(i)] == gid) return true;
    return false;
}

bool DirectoryExists(const std::string& hostPath) {
    struct stat st;
    return stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
} // namespace

bool IsReadOnlyForUser(const struct stat& st) {
    mode_t writeBit;
    if (st.st_uid == geteuid())
        writeBit = S_IWUSR;
    else if (InGroup(st.st_gid))
        writeBit = S_IWGRP;
    else
        writeBit = S_IWOTH;
    return (st.st_mode & writeBit) == 0;
}

int DosErrorFromErrno(int err, const std::string& hostPath, int otherwise) {
    switch (err) {
    case ENOENT:
    case ELOOP: // a name that leads nowhere, like a broken link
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
    if (err == ENOENT || err == ELOOP) return ErrPathNotFound;
    return DosErrorFromErrno(err, "", ErrPathNotFound);
}

int OpenRegularFile(const std::string& hostPath, bool forWriting, int& fd) {
    fd = -1;
    struct stat st;
    if (stat(hostPath.c_str(), &st) != 0)
        return DosErrorFromErrno(errno, hostPath, ErrAccessDenied);
    if (!S_ISREG(st.st_mode)) return ErrAccessDenied;
    if (forWriting && IsReadOnlyForUser(st)) return ErrAccessDenied;
    // O_NONBLOCK: should the name have become a FIFO since the look above,
    // the open still returns at once, and the look below refuses it.
    int h = open(hostPath.c_str(),
                 (forWriting ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (h < 0) return DosErrorFromErrno(errno, hostPath, ErrAccessDenied);
    if (fstat(h, &st) != 0 || !S_ISREG(st.st_mode) || (forWriting && IsReadOnlyForUser(st))) {
        close(h);
        return ErrAccessDenied;
    }
    int flags = fcntl(h, F_GETFL);
    if (flags < 0 || fcntl(h, F_SETFL, flags & ~O_NONBLOCK) != 0) {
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
    while (done < count) {
        ssize_t n = pread(fd, p + done, static_cast<size_t>(count - done), offset + done);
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
        ssize_t n = pwrite(fd, p + done, static_cast<size_t>(count - done), offset + done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return DosErrorFromErrno(errno, "", ErrDiskWrite);
        if (n == 0) return ErrDiskWrite;
        done += n;
    }
    return DosOk;
}
