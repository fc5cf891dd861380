// Folders of the program's own below the start-up directory, opened one at
// a time from it without following a link, each checked to belong to this
// user before anything is made, saved or erased in it.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fs/DosNames.h"
#include "fs/FileSystem.h"
#include "fs/HostIo.h"
#include "text/Text.h"

namespace {
// A descriptor closed when it goes out of scope.
struct HeldFd {
    int Fd = -1;
    HeldFd() = default;
    HeldFd(const HeldFd&) = delete;
    HeldFd& operator=(const HeldFd&) = delete;
    ~HeldFd() {
        if (Fd >= 0) close(Fd);
    }
    void Take(int fd) {
        if (Fd >= 0) close(Fd);
        Fd = fd;
    }
};

// The components of a DOS path below the start-up directory; false for a
// path that is not below it.
bool BelowHome(std::string_view dosPath, std::vector<std::string>& below) {
    const std::string home = UpperCaseText(HomeDirectory());
    const std::string path = UpperCaseText(dosPath);
    const std::string prefix = home.ends_with('\\') ? home : home + "\\";
    if (!path.starts_with(prefix)) return false;
    below = SplitComponents(std::string_view(path).substr(prefix.size()), "\\/");
    for (const std::string& c : below)
        if (c == "." || c == "..") return false;
    return !below.empty();
}

// The names of a directory held open, "." and ".." left out.
int ListNamesAt(int dirFd, std::vector<std::string>& names) {
    names.clear();
    const int fd = openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return DirectoryErrorFromErrno(errno);
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return DirectoryErrorFromErrno(errno);
    }
    errno = 0;
    while (const dirent* d = readdir(dir)) {
        const std::string_view name = d->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    const int err = errno;
    closedir(dir);
    if (err != 0) return ErrDiskRead;
    std::sort(names.begin(), names.end());
    return DosOk;
}

// The host name a DOS name stands for in the directory; a name no entry has
// is taken in upper case, as a new folder or file is made.
int HostNameAt(int dirFd, std::string_view dosName, std::string& hostName) {
    std::vector<std::string> names;
    if (int e = ListNamesAt(dirFd, names)) return e;
    size_t i = 0;
    const int e = FindShortName(names, dosName, i);
    if (e == DosOk) {
        hostName = names[i];
        return DosOk;
    }
    if (e != ErrFileNotFound) return e;
    if (!IsValidShortName(dosName)) return ErrPathNotFound;
    hostName = UpperCaseText(dosName);
    return DosOk;
}

int Refuse(FolderRefusal& refusal, std::string folder, FolderFault fault, int err, int code) {
    refusal.Folder = std::move(folder);
    refusal.Fault = fault;
    refusal.Errno = err;
    return code;
}

// Opens the folder name of the open folder parent, never through a link.
int OpenChildFolder(int parentFd, const std::string& name, const std::string& dosPath, HeldFd& child,
                    FolderRefusal& refusal) {
    const int fd = HostOpenAt(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        struct stat st;
        if (err == ENOENT) return Refuse(refusal, dosPath, FolderFault::Missing, err, ErrPathNotFound);
        if (fstatat(parentFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            if (S_ISLNK(st.st_mode)) return Refuse(refusal, dosPath, FolderFault::SymbolicLink, 0, ErrAccessDenied);
            if (!S_ISDIR(st.st_mode)) return Refuse(refusal, dosPath, FolderFault::NotFolder, 0, ErrPathNotFound);
        }
        return Refuse(refusal, dosPath, FolderFault::HostError, err, DirectoryErrorFromErrno(err));
    }
    child.Take(fd);
    struct stat st;
    if (fstat(fd, &st) != 0) return Refuse(refusal, dosPath, FolderFault::HostError, errno, ErrDiskRead);
    if (st.st_uid != geteuid()) return Refuse(refusal, dosPath, FolderFault::OtherOwner, 0, ErrAccessDenied);
    return DosOk;
}

// Opens the first count folders of the path below the start-up directory,
// one from the other. name is then the host name the next component stands
// for (the last when count is all but one).
int OpenOwnFolders(std::string_view dosPath, size_t count, HeldFd& folder, std::string& nextHostName,
                   FolderRefusal& refusal) {
    refusal = FolderRefusal{};
    std::vector<std::string> below;
    if (!BelowHome(dosPath, below) || count > below.size()) return ErrPathNotFound;
    std::string home;
    if (int e = DosToHostPath(HomeDirectory(), home)) return e;
    const int homeFd = open(home.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (homeFd < 0) return DirectoryErrorFromErrno(errno);
    folder.Take(homeFd);
    std::string dosSoFar = HomeDirectory();
    for (size_t i = 0; i < below.size(); ++i) {
        std::string host;
        if (int e = HostNameAt(folder.Fd, below[i], host)) return e;
        if (i == count) {
            nextHostName = host;
            return DosOk;
        }
        dosSoFar = DosChildPath(dosSoFar, below[i]);
        HeldFd child;
        if (int e = OpenChildFolder(folder.Fd, host, dosSoFar, child, refusal)) return e;
        folder.Take(child.Fd);
        child.Fd = -1;
    }
    return DosOk;
}

// The host's own words for an error, the same whatever the language of the
// user's locale, which the screen's character set might not hold.
std::string HostErrorWords(int err) {
    if (const char* words = strerrordesc_np(err)) return words;
    return "error " + std::to_string(err);
}

size_t ComponentCount(std::string_view dosPath) {
    std::vector<std::string> below;
    return BelowHome(dosPath, below) ? below.size() : 0;
}
} // namespace

int TryMakeOwnFolder(std::string_view dosPath, FolderRefusal& refusal) {
    const size_t n = ComponentCount(dosPath);
    if (n == 0) return ErrPathNotFound;
    HeldFd parent;
    std::string name;
    if (int e = OpenOwnFolders(dosPath, n - 1, parent, name, refusal)) return e;
    if (mkdirat(parent.Fd, name.c_str(), 0777) == 0) return DosOk;
    if (errno == EEXIST) return ErrFileExists;
    return Refuse(refusal, std::string(dosPath), FolderFault::HostError, errno,
                  DosErrorFromErrno(errno, "", ErrAccessDenied));
}

int TryCheckOwnFolder(std::string_view dosPath, FolderRefusal& refusal) {
    HeldFd folder;
    std::string unused;
    return OpenOwnFolders(dosPath, ComponentCount(dosPath), folder, unused, refusal);
}

int TrySaveNewFileInOwnFolder(std::string_view dosName, const void* data, size_t size, FolderRefusal& refusal) {
    const size_t n = ComponentCount(dosName);
    if (n < 2) return ErrPathNotFound;
    HeldFd folder;
    std::string name;
    if (int e = OpenOwnFolders(dosName, n - 1, folder, name, refusal)) return e;
    return SaveNewFileInDirectory(folder.Fd, name, data, size);
}

int TryEraseInOwnFolder(std::string_view dosName) {
    const size_t n = ComponentCount(dosName);
    if (n < 2) return ErrPathNotFound;
    HeldFd folder;
    std::string name;
    FolderRefusal refusal;
    if (int e = OpenOwnFolders(dosName, n - 1, folder, name, refusal)) return e;
    struct stat st;
    if (fstatat(folder.Fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return DosErrorFromErrno(errno, "", ErrAccessDenied);
    if (!S_ISREG(st.st_mode) || IsReadOnlyForUser(st)) return ErrAccessDenied;
    if (HostUnlinkAt(folder.Fd, name.c_str()) != 0) return DosErrorFromErrno(errno, "", ErrAccessDenied);
    return DosOk;
}

int RemoveStaleTemporaryFilesInOwnFolder(std::string_view dosPath) {
    HeldFd folder;
    std::string unused;
    FolderRefusal refusal;
    if (OpenOwnFolders(dosPath, ComponentCount(dosPath), folder, unused, refusal) != DosOk) return 0;
    return RemoveStaleTemporaryFilesAt(folder.Fd);
}

std::string FolderRefusalText(const FolderRefusal& refusal) {
    std::string folder = refusal.Folder;
    std::vector<std::string> below;
    if (BelowHome(folder, below)) {
        folder.clear();
        for (const std::string& c : below) folder += (folder.empty() ? "" : "\\") + c;
    }
    switch (refusal.Fault) {
    case FolderFault::None: return "";
    case FolderFault::Missing: return folder + " is missing";
    case FolderFault::SymbolicLink: return folder + " is a symbolic link";
    case FolderFault::OtherOwner: return folder + " belongs to another user";
    case FolderFault::NotFolder: return folder + " is not a folder";
    case FolderFault::HostError: return folder + ": " + HostErrorWords(refusal.Errno);
    }
    return "";
}
