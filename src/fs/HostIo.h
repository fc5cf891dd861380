#pragma once
// POSIX calls as the file layer needs them: every failure becomes a DOS error
// code, every transfer is checked for its whole length.
#include <sys/stat.h>

#include <cstdint>
#include <string>

// The DOS read-only attribute follows the file's write permission bit for
// this user (owner, group or other, whichever applies). Root is not exempt:
// a file the bits mark read-only is treated as read-only for everybody.
bool IsReadOnlyForUser(const struct stat& st);

// The DOS code for a failed host call. ENOENT becomes 2 when the directory that
// should hold the name exists and 3 when it does not; errors with no closer DOS
// meaning become `otherwise` (100 for reads, 101 for writes, 5 for the rest).
int DosErrorFromErrno(int err, const std::string& hostPath, int otherwise);
// The DOS code for a directory that cannot be opened, entered or read: one
// that is not there (or leads nowhere) is a path not found.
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
