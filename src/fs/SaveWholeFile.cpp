// Saving a whole file so that neither a failure nor a killed program leaves it
// half written: the data goes into a new file beside the target, is flushed to
// the disk, and the new file is renamed over the old one.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "fs/FileSystem.h"
#include "fs/HostIo.h"

namespace {
// Not a DOS code: the file must be written where it is (see ReplaceFile).
constexpr int WriteInPlace = -1;

struct SaveTarget {
    std::string Path; // the real file; for a symbolic link, the file it leads to
    bool Exists = false;
    struct stat Old {}; // the old file, when it exists
};

int FindTarget(const std::string& host, SaveTarget& target) {
    target.Path = host;
    struct stat st;
    if (lstat(host.c_str(), &st) != 0) {
        int e = DosErrorFromErrno(errno, host, ErrAccessDenied);
        return e == ErrFileNotFound ? DosOk : e; // a new file
    }
    if (S_ISLNK(st.st_mode)) {
        // The link stays and the file it leads to is replaced. A broken link
        // is refused: following it would create a file wherever it points.
        char* real = realpath(host.c_str(), nullptr);
        if (!real) return ErrAccessDenied;
        target.Path = real;
        std::free(real);
        if (stat(target.Path.c_str(), &st) != 0)
            return DosErrorFromErrno(errno, target.Path, ErrAccessDenied);
    }
    // Exactly what opening the file for writing would refuse.
    if (!S_ISREG(st.st_mode) || IsReadOnlyForUser(st)) return ErrAccessDenied;
    target.Exists = true;
    target.Old = st;
    return DosOk;
}

// A new file beside the target. Mode 0666 lets the umask (or the directory's
// default ACL) decide the mode of a file that did not exist before. Returns
// errno, or 0.
int CreateTemporaryBeside(const std::string& target, std::string& tmpPath, int& fd) {
    std::string stem = HostDirectoryOf(target) + "/.tessaly-" + std::to_string(getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        tmpPath = stem + std::to_string(attempt) + ".tmp";
        fd = open(tmpPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0) return 0;
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

// The replacement must belong to the old file's owner and group and have its
// mode; an owner we cannot give it means writing in place instead.
int CopyOwnerAndMode(int fd, const struct stat& old) {
    struct stat st;
    if (fstat(fd, &st) != 0) return DosErrorFromErrno(errno, "", ErrDiskWrite);
    if ((st.st_uid != old.st_uid || st.st_gid != old.st_gid) &&
        fchown(fd, old.st_uid, old.st_gid) != 0)
        return WriteInPlace;
    // After the owner: a change of owner clears the set-id bits.
    if (fchmod(fd, old.st_mode & 07777) != 0) return DosErrorFromErrno(errno, "", ErrDiskWrite);
    return DosOk;
}

int FinishAndClose(int fd, int e) {
    if (!e && fsync(fd) != 0) e = DosErrorFromErrno(errno, "", ErrDiskWrite);
    if (close(fd) != 0 && !e) e = ErrDiskWrite;
    return e;
}

int FillTemporary(int fd, const SaveTarget& target, const void* data, size_t size) {
    int e = target.Exists ? CopyOwnerAndMode(fd, target.Old) : DosOk;
    if (!e) e = WriteFullyAt(fd, 0, data, static_cast<int64_t>(size));
    return FinishAndClose(fd, e);
}

// Makes the rename itself durable. A directory that may be written but not
// read cannot be flushed; the rename stands all the same.
int FlushDirectory(const std::string& dir) {
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return DosOk;
    int e = DosOk;
    if (fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) e = ErrDiskWrite;
    close(fd);
    return e;
}

int ReplaceFile(const SaveTarget& target, const void* data, size_t size) {
    std::string tmp;
    int fd;
    if (int err = CreateTemporaryBeside(target.Path, tmp, fd)) {
        // The directory refuses new files, but the old file itself may be written.
        if (target.Exists && (err == EACCES || err == EPERM)) return WriteInPlace;
        return DosErrorFromErrno(err, tmp, ErrAccessDenied);
    }
    int e = FillTemporary(fd, target, data, size);
    if (!e && rename(tmp.c_str(), target.Path.c_str()) != 0)
        e = DosErrorFromErrno(errno, target.Path, ErrDiskWrite);
    if (e) {
        unlink(tmp.c_str());
        return e;
    }
    return FlushDirectory(HostDirectoryOf(target.Path));
}

// The fallback keeps no old contents on failure, but it is only taken where a
// replacement cannot be made at all. Writing before truncating needs no new
// disk space for the part that overlaps the old contents.
int OverwriteInPlace(const SaveTarget& target, const void* data, size_t size) {
    int fd;
    if (int e = OpenRegularFile(target.Path, true, fd)) return e;
    int e = WriteFullyAt(fd, 0, data, static_cast<int64_t>(size));
    if (!e && ftruncate(fd, static_cast<off_t>(size)) != 0)
        e = DosErrorFromErrno(errno, target.Path, ErrDiskWrite);
    return FinishAndClose(fd, e);
}
} // namespace

void SaveWholeFile(std::string_view dosName, const void* data, size_t size) {
    std::string host;
    if (int e = DosToHostPath(dosName, host)) RunError(e, dosName);
    SaveTarget target;
    if (int e = FindTarget(host, target)) RunError(e, dosName);
    int e = ReplaceFile(target, data, size);
    if (e == WriteInPlace) e = OverwriteInPlace(target, data, size);
    if (e) RunError(e, dosName);
}
