// Saving a whole file so that neither a failure nor a killed program leaves it
// half written: the data goes into a new file beside the target, is flushed to
// the disk, the new file takes the target's name in one step, and the
// directory is flushed so that the new name stays. Where one of these steps
// cannot be taken, nothing is written at all: writing into the old file
// instead could be cut off half way.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "fs/FileSystem.h"
#include "fs/HostIo.h"

namespace {
constexpr std::string_view TemporaryPrefix = ".tessaly-";
constexpr std::string_view TemporarySuffix = ".tmp";

// Where a save goes. Invariants: Dir is the directory that holds the file
// and Name its name there (for a symbolic link, the file it leads to); Old is
// that file's status when Exists.
struct SaveTarget {
    std::string Dir;
    std::string Name;
    bool Exists = false;
    struct stat Old {};
};

// How the new file takes the target's name.
enum class Publish { Replace, OnlyIfNew };

void SplitHostPath(const std::string& path, SaveTarget& target) {
    target.Dir = HostDirectoryOf(path);
    size_t slash = path.find_last_of('/');
    target.Name = slash == std::string::npos ? path : path.substr(slash + 1);
}

int FindTarget(const std::string& host, SaveTarget& target) {
    SplitHostPath(host, target);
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
        SplitHostPath(real, target);
        std::free(real);
        if (stat(host.c_str(), &st) != 0) return DosErrorFromErrno(errno, host, ErrAccessDenied);
    }
    // Exactly what opening the file for writing would refuse.
    if (!S_ISREG(st.st_mode) || IsReadOnlyForUser(st)) return ErrAccessDenied;
    target.Exists = true;
    target.Old = st;
    return DosOk;
}

// For a new name, anything that stands under it (a link that leads nowhere
// too) means the name is taken.
int FindNewTarget(const std::string& host, SaveTarget& target) {
    SplitHostPath(host, target);
    struct stat st;
    if (lstat(host.c_str(), &st) == 0) return ErrFileExists;
    int e = DosErrorFromErrno(errno, host, ErrAccessDenied);
    return e == ErrFileNotFound ? DosOk : e;
}

// The DOS code of a failed step of writing the new file.
int WriteError() { return DosErrorFromErrno(errno, "", ErrDiskWrite); }

// A new file in the directory, named after this process so that a killed
// save's file can be told from a live one's. Mode 0666 lets the umask (or the
// directory's default ACL) decide the mode of a file that did not exist
// before. A directory that refuses new files refuses the save: 5.
int CreateTemporary(int dirFd, std::string& tmpName, int& fd) {
    std::string stem = std::string(TemporaryPrefix) + std::to_string(getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        tmpName = stem + std::to_string(attempt) + std::string(TemporarySuffix);
        MarkTemporaryFile(dirFd, tmpName);
        fd = HostOpenAt(dirFd, tmpName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                        0666);
        if (fd >= 0) return DosOk;
        const int err = errno;
        ClearTemporaryFile(); // not made: the name is another's
        if (err != EEXIST) return DosErrorFromErrno(err, "", ErrAccessDenied);
    }
    return ErrAccessDenied;
}

// The replacement must belong to the old file's owner and group and have its
// mode; one whose owner cannot be kept is refused (5) rather than given away.
int CopyOwnerAndMode(int fd, const struct stat& old) {
    struct stat st;
    if (fstat(fd, &st) != 0) return WriteError();
    if ((st.st_uid != old.st_uid || st.st_gid != old.st_gid) &&
        HostFchown(fd, old.st_uid, old.st_gid) != 0)
        return WriteError();
    // After the owner: a change of owner clears the set-id bits.
    if (HostFchmod(fd, old.st_mode & 07777) != 0) return WriteError();
    return DosOk;
}

// Closes fd whatever happens; the first failure is the one reported.
int FinishAndClose(int fd, int e) {
    if (!e && HostFsync(fd) != 0) e = WriteError();
    if (HostClose(fd) != 0 && !e) e = WriteError();
    return e;
}

int FillTemporary(int fd, const SaveTarget& target, const void* data, size_t size) {
    int e = target.Exists ? CopyOwnerAndMode(fd, target.Old) : DosOk;
    if (!e) e = WriteFullyAt(fd, 0, data, static_cast<int64_t>(size));
    return FinishAndClose(fd, e);
}

// Without replacing: a rename that refuses a taken name, or where the file
// system lacks it, a second link (which refuses one too) and then the
// temporary name removed. The removal is not checked: the file is saved, and
// a temporary name left over is removed at the next start.
int PublishNew(int dirFd, const std::string& tmpName, const std::string& name) {
    if (HostRenameNoReplace(dirFd, tmpName.c_str(), dirFd, name.c_str()) == 0) return DosOk;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno == EEXIST ? ErrFileExists : WriteError();
    if (HostLinkAt(dirFd, tmpName.c_str(), dirFd, name.c_str()) != 0)
        return errno == EEXIST ? ErrFileExists : DosErrorFromErrno(errno, "", ErrAccessDenied);
    unlinkat(dirFd, tmpName.c_str(), 0);
    ClearTemporaryFile();
    return DosOk;
}

int PublishTemporary(int dirFd, const std::string& tmpName, const SaveTarget& target,
                     Publish how) {
    if (how == Publish::OnlyIfNew) return PublishNew(dirFd, tmpName, target.Name);
    if (HostRenameAt(dirFd, tmpName.c_str(), dirFd, target.Name.c_str()) != 0) return WriteError();
    return DosOk;
}

// The directory stays open from first to last, so that every step happens in
// the same directory and the new name can be flushed: a directory that cannot
// be opened is refused before anything is written.
int SaveInDirectory(int dirFd, const SaveTarget& target, const void* data, size_t size,
                    Publish how) {
    std::string tmpName;
    int fd;
    if (int e = CreateTemporary(dirFd, tmpName, fd)) return e;
    int e = FillTemporary(fd, target, data, size);
    if (!e) e = PublishTemporary(dirFd, tmpName, target, how);
    if (e) unlinkat(dirFd, tmpName.c_str(), 0);
    ClearTemporaryFile();
    if (e) return e;
    if (HostFsync(dirFd) != 0 && errno != EINVAL && errno != ENOTSUP) return ErrNotFlushed;
    return DosOk;
}

int Save(const SaveTarget& target, const void* data, size_t size, Publish how) {
    int dirFd = HostOpenAt(AT_FDCWD, target.Dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return DirectoryErrorFromErrno(errno);
    int e = SaveInDirectory(dirFd, target, data, size, how);
    if (HostClose(dirFd) != 0 && !e) e = ErrNotFlushed; // the rename was made
    return e;
}

// True for a name of the form .tessaly-PID-N.tmp; pid is its PID.
bool IsTemporaryName(std::string_view name, pid_t& pid) {
    if (!name.starts_with(TemporaryPrefix) || !name.ends_with(TemporarySuffix)) return false;
    name.remove_prefix(TemporaryPrefix.size());
    name.remove_suffix(TemporarySuffix.size());
    size_t dash = name.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash > 9 || dash + 1 == name.size() ||
        name[0] == '0')
        return false;
    long value = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        if (i == dash) continue;
        if (name[i] < '0' || name[i] > '9') return false;
        if (i < dash) value = value * 10 + (name[i] - '0');
    }
    pid = static_cast<pid_t>(value);
    return pid > 0;
}

// The program a running process runs, as the kernel names it; "" when that
// cannot be seen (another user's process, or no /proc).
std::string ProgramOf(const std::string& pid) {
    char path[4096];
    const ssize_t n = readlink(("/proc/" + pid + "/exe").c_str(), path, sizeof path);
    return n > 0 && static_cast<size_t>(n) < sizeof path ? std::string(path, static_cast<size_t>(n)) : "";
}

// No process of that number is running, or the one that is runs another
// program (the number was given again after the save's process ended). A
// process whose program cannot be seen may be a live save: its file stays.
bool ProcessIsGone(pid_t pid) {
    if (pid == getpid()) return false;
    if (kill(pid, 0) != 0) return errno == ESRCH;
    const std::string theirs = ProgramOf(std::to_string(pid));
    const std::string ours = ProgramOf("self");
    return !theirs.empty() && !ours.empty() && theirs != ours;
}

bool IsStaleTemporary(int dirFd, const char* name) {
    pid_t pid = 0;
    struct stat st;
    return IsTemporaryName(name, pid) && ProcessIsGone(pid) &&
           fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
}

int SaveUnderDosName(std::string_view dosName, const void* data, size_t size, Publish how) {
    std::string host;
    if (int e = DosToHostPath(dosName, host)) return e;
    SaveTarget target;
    int e = how == Publish::Replace ? FindTarget(host, target) : FindNewTarget(host, target);
    return e ? e : Save(target, data, size, how);
}
} // namespace

int TrySaveWholeFile(std::string_view dosName, const void* data, size_t size) {
    return SaveUnderDosName(dosName, data, size, Publish::Replace);
}

void SaveWholeFile(std::string_view dosName, const void* data, size_t size) {
    const int e = TrySaveWholeFile(dosName, data, size);
    if (e != DosOk && e != ErrNotFlushed) RunError(e, dosName);
}

int TrySaveNewFile(std::string_view dosName, const void* data, size_t size) {
    return SaveUnderDosName(dosName, data, size, Publish::OnlyIfNew);
}

int SaveNewFileInDirectory(int dirFd, const std::string& name, const void* data, size_t size) {
    SaveTarget target;
    target.Name = name;
    struct stat st;
    if (fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return ErrFileExists;
    if (errno != ENOENT) return DosErrorFromErrno(errno, "", ErrAccessDenied);
    // The save holds the directory open as Save does, by a descriptor of
    // its own, from first to last.
    const int saveDirFd = HostOpenAt(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (saveDirFd < 0) return DirectoryErrorFromErrno(errno);
    int e = SaveInDirectory(saveDirFd, target, data, size, Publish::OnlyIfNew);
    if (HostClose(saveDirFd) != 0 && !e) e = ErrNotFlushed; // the rename was made
    return e;
}

int RemoveStaleTemporaryFilesAt(int dirFd) {
    const int listed = openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (listed < 0) return 0;
    DIR* dir = fdopendir(listed);
    if (!dir) {
        close(listed);
        return 0;
    }
    int removed = 0;
    while (const dirent* d = readdir(dir))
        if (IsStaleTemporary(dirFd, d->d_name) && unlinkat(dirFd, d->d_name, 0) == 0) ++removed;
    closedir(dir);
    return removed;
}

namespace {
// The directory itself, not one a link in its place leads to.
int RemoveStaleTemporaryFilesInHostDir(const char* hostDir) {
    const int fd = open(hostDir, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return 0;
    const int removed = RemoveStaleTemporaryFilesAt(fd);
    close(fd);
    return removed;
}
} // namespace

int RemoveStaleTemporaryFiles() { return RemoveStaleTemporaryFilesInHostDir("."); }

int RemoveStaleTemporaryFilesIn(std::string_view dosDir) {
    std::string host;
    if (DosToHostPath(dosDir, host) != DosOk) return 0;
    return RemoveStaleTemporaryFilesInHostDir(host.c_str());
}

// A save through the link replaces the file it leads to, beside which its
// temporary file was made (FindTarget).
int RemoveStaleTemporaryFilesBehind(std::string_view dosName) {
    std::string host;
    struct stat st;
    if (DosToHostPath(dosName, host) != DosOk || lstat(host.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return 0;
    char* real = realpath(host.c_str(), nullptr);
    if (!real) return 0;
    const std::string dir = HostDirectoryOf(real);
    std::free(real);
    return RemoveStaleTemporaryFilesInHostDir(dir.c_str());
}
