#pragma once
// POSIX calls as the file layer needs them: every failure becomes a DOS error
// code, every transfer is checked for its whole length.
#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The system calls by which the file layer opens, changes and lists files.
// Each goes through FaultDue first, so that a test can make any one of them
// fail the way a full or failing disk would.
enum class HostCall : uint8_t {
    Any, // in a FaultPlan: whichever call comes but ReadDir, Read and Stat, which a plan must name
    Open,
    Write,
    Fsync,
    Close,
    Rename,
    Link,
    Unlink,
    Chown,
    Chmod,
    Truncate,
    ReadDir,
    Read, // of a file's bytes
    Stat, // of an open file
    StatName, // of the file a path names
    Watch, // the kernel's watch of files (inotify): making it, or adding a file to it
};

// The test seam. Invariants: with FailAt 0 nothing fails and nothing is
// counted; otherwise Counted is the number of calls of kind Call (every kind
// for Any) made since the plan was set, and the one that made it FailAt
// failed with Errno, or raised Signal just before it was made when Signal
// is set (Failed, and FailedCall says which kind it was). Only one call ever
// fails. NoReplaceMissing makes the atomic no-replace rename report that the
// file system lacks it, whatever the plan.
struct FaultPlan {
    HostCall Call = HostCall::Any;
    int FailAt = 0;
    int Errno = 0;
    int Signal = 0;
    int Counted = 0;
    bool Failed = false;
    HostCall FailedCall = HostCall::Any;
    bool NoReplaceMissing = false;
};
extern FaultPlan Faults;
void ResetFaults();
// Makes the nth call of that kind (1 for the next one) fail with err.
void InjectFault(HostCall call, int nth, int err);
// Raises sig (SIGKILL, say) as the nth call of that kind is about to be made;
// the call is made once a handler returns.
void InjectSignal(HostCall call, int nth, int sig);
// True, with errno set, when this call is the one the plan makes fail.
bool FaultDue(HostCall call);

// The calls themselves, as POSIX has them (-1 with errno on failure).
int HostOpenAt(int dirFd, const char* path, int flags, mode_t mode = 0);
ssize_t HostPwrite(int fd, const void* buffer, size_t count, off_t offset);
int HostFsync(int fd);
// Flushes a file's data (not its times) to the disk; counted as an Fsync.
int HostFdatasync(int fd);
ssize_t HostPread(int fd, void* buffer, size_t count, off_t offset);
int HostFstat(int fd, struct stat* st);
int HostStatName(const char* path, struct stat* st);
int HostClose(int fd);
int HostRenameAt(int fromDir, const char* from, int toDir, const char* to);
// Fails with EEXIST when the new name is taken, and with EINVAL where the
// file system cannot do it.
int HostRenameNoReplace(int fromDir, const char* from, int toDir, const char* to);
int HostLinkAt(int fromDir, const char* from, int toDir, const char* to);
int HostUnlinkAt(int dirFd, const char* path);
int HostFchown(int fd, uid_t uid, gid_t gid);
int HostFchmod(int fd, mode_t mode);
int HostFtruncate(int fd, off_t size);
// nullptr at the end (errno unchanged) or on a failure (errno set).
dirent* HostReadDir(DIR* dir);
// The kernel's watch of files (inotify): a new descriptor, non-blocking and
// closed on exec, and a file or folder added to it; counted as Watch calls.
int HostWatchInit();
int HostWatchAdd(int fd, const char* path, uint32_t mask);

// The DOS read-only attribute follows the file's write permission bit for
// this user (owner, group or other, whichever applies). Root is not exempt:
// a file the bits mark read-only is treated as read-only for everybody.
bool IsReadOnlyForUser(const struct stat& st);
// Who the process acts as, taken once for a whole directory of checks rather
// than with system calls for every file.
struct HostUser {
    uid_t Uid;
    gid_t Gid;
    std::vector<gid_t> Groups;
};
HostUser CurrentHostUser();
bool IsReadOnlyFor(const struct stat& st, const HostUser& user);

// The DOS code for a failed host call. ENOENT becomes 2 when the directory that
// should hold the name exists and 3 when it does not; errors with no closer DOS
// meaning become `otherwise` (100 for reads, 101 for writes, 5 for the rest).
int DosErrorFromErrno(int err, const std::string& hostPath, int otherwise);
// The DOS code for a directory that cannot be opened or entered: one that is
// not there (or leads nowhere) is a path not found, an I/O error a disk read
// error.
int DirectoryErrorFromErrno(int err);

// Opens an existing regular file; a symbolic link to one is fine. Anything else
// (directory, device, FIFO, socket, broken link) is refused before it is opened,
// so nothing can block or act on a device. With forWriting, a file that the
// permission bits mark read-only is refused with 5, for root as well.
int OpenRegularFile(const std::string& hostPath, bool forWriting, int& fd);

// Reads up to count bytes at offset, short only at the end of the file.
// Returns the number read, or -1 with errno set.
int64_t ReadFullyAt(int fd, int64_t offset, void* buffer, int64_t count);

// Writes all count bytes at offset: 0, or the DOS code of the failure (a write
// that stops short, as on a full disk, is 101).
int WriteFullyAt(int fd, int64_t offset, const void* buffer, int64_t count);

// The directory part of a host path ("." for a bare name).
std::string HostDirectoryOf(const std::string& hostPath);

// A whole-file save's steps in a directory held open (SaveWholeFile.cpp), for
// the folders of the program's own: the name must not exist yet.
int SaveNewFileInDirectory(int dirFd, const std::string& name, const void* data, size_t size);
// Removes the stale temporary files of saves from a directory held open.
int RemoveStaleTemporaryFilesAt(int dirFd);

// The temporary file a save is writing, for a signal's handler to remove:
// set before the file is made, cleared once it has its name or is gone.
void MarkTemporaryFile(int dirFd, const std::string& name);
void ClearTemporaryFile();
