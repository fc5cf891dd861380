// Taking a file's stamp and comparing the file on disk with it: the one
// place that asks the host how a file looks now.
#include "game/FileStamp.h"

#include <sys/stat.h>

#include <cerrno>

#include "fs/HostIo.h"

namespace {
// Identity only: the size and modification time are not compared.
bool SameIdentity(const struct stat& st, const FileStamp& stamp) {
    return uint64_t(st.st_dev) == stamp.Device && uint64_t(st.st_ino) == stamp.Inode;
}

// The file's identity and how its contents looked, from its status.
void FillStamp(const struct stat& st, FileStamp& stamp) {
    // Sets Valid but leaves HostPath and Gone alone; callers decide about the path.
    stamp.Device = st.st_dev;
    stamp.Inode = st.st_ino;
    stamp.Size = st.st_size;
    stamp.ModifiedSeconds = st.st_mtim.tv_sec;
    stamp.ModifiedNanoseconds = st.st_mtim.tv_nsec;
    stamp.Valid = true;
}

bool SameContentsStamp(const struct stat& st, const FileStamp& stamp) {
    return st.st_size == stamp.Size && st.st_mtim.tv_sec == stamp.ModifiedSeconds &&
           st.st_mtim.tv_nsec == stamp.ModifiedNanoseconds;
}

// A closed file (Handle below 0) reads as a failed status without calling fstat.
bool OpenFileStatus(const DosFile& file, struct stat& st) { return file.Handle >= 0 && fstat(file.Handle, &st) == 0; }
} // namespace

bool TakeStamp(const DosFile& file, FileStamp& stamp) {
    // Reset first, so that any failure below leaves the stamp not Valid.
    stamp = FileStamp{};
    struct stat st;
    // Both the open file's status and the DOS name's host path must be had for a stamp.
    if (!OpenFileStatus(file, st) || DosToHostPath(file.Name, stamp.HostPath) != DosOk) return false;
    FillStamp(st, stamp);
    return true;
}

FileLook LookAtFile(const DosFile& file, const FileStamp& stamp, int* lookError) {
    struct stat st, open;
    if (lookError) *lookError = DosOk;
    // Without a valid stamp there is nothing to compare with, so the file counts as unchanged.
    if (!stamp.Valid) return FileLook::Same;
    if (HostStatName(stamp.HostPath.c_str(), &st) != 0) {
        // ENOENT and ENOTDIR mean the path truly leads nowhere and leave lookError at DosOk; any
        // other failure also reports Gone, but with its DOS code.
        if (lookError && errno != ENOENT && errno != ENOTDIR)
            *lookError = DosErrorFromErrno(errno, stamp.HostPath, ErrDiskRead);
        return FileLook::Gone;
    }
    // The path is compared with the handle now open, not with the stamp's identity. This is why a
    // file opened anew still counts as the same, and why an open file that cannot be looked at
    // counts as Replaced.
    if (!OpenFileStatus(file, open) || st.st_dev != open.st_dev || st.st_ino != open.st_ino) return FileLook::Replaced;
    return SameContentsStamp(st, stamp) ? FileLook::Same : FileLook::Changed;
}

bool StampedAnotherFile(const DosFile& file, const FileStamp& stamp) {
    struct stat st;
    // False when the open file cannot be looked at.
    return OpenFileStatus(file, st) && !SameIdentity(st, stamp);
}

int StampOpenFile(const DosFile& file, FileStamp& stamp) {
    stamp = FileStamp{};
    struct stat st;
    // Here HostFstat is used and a failure becomes a DOS code, unlike the plain fstat of the other
    // lookups.
    if (file.Handle < 0) return ErrFileNotOpen;
    if (HostFstat(file.Handle, &st) != 0) return DosErrorFromErrno(errno, "", ErrDiskRead);
    FillStamp(st, stamp);
    return DosOk;
}

bool SameStamps(const FileStamp& a, const FileStamp& b) {
    // Valid, HostPath and Gone are ignored, so a stamp from StampOpenFile compares with one from
    // TakeStamp.
    return a.Device == b.Device && a.Inode == b.Inode && a.Size == b.Size &&
           a.ModifiedSeconds == b.ModifiedSeconds && a.ModifiedNanoseconds == b.ModifiedNanoseconds;
}

bool LookAtPermission(const DosFile& file, bool& readOnly) {
    struct stat st;
    if (!OpenFileStatus(file, st)) return false;
    readOnly = IsReadOnlyForUser(st);
    return true;
}

int64_t OpenFileSize(const DosFile& file) {
    struct stat st;
    // An empty file also gives 0, the same as one that cannot be looked at.
    return OpenFileStatus(file, st) ? int64_t(st.st_size) : 0;
}
