// Files of records, positioned byte transfers, erasing and text files over
// POSIX descriptors. A DosFile keeps its own position and every transfer is
// positioned, so nothing depends on the descriptor's offset.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "fs/FileSystem.h"
#include "fs/HostIo.h"

namespace {
// A text file is written in pieces of about this size and at its close.
constexpr size_t TextBufferLimit = 4096;

void RequireOpen(const DosFile& f) {
    if (f.Handle < 0) RunError(ErrFileNotOpen, f.Name);
}

void RequireWritable(const DosFile& f) {
    RequireOpen(f);
    if (!f.Writable) RunError(ErrAccessDenied, f.Name);
}

// Opening a file that is open closes it first, so no descriptor is lost.
void DropHandle(DosFile& f) {
    if (f.Handle >= 0) close(f.Handle);
    f.Handle = -1;
}

void TakeHandle(DosFile& f, int fd, int recordSize, bool writable) {
    f.Handle = fd;
    f.RecordSize = recordSize;
    f.Writable = writable;
    f.Position = 0;
}

int OpenBound(DosFile& f, int recordSize, bool forWriting) {
    DropHandle(f);
    std::string host;
    if (int e = DosToHostPath(f.Name, host)) return e;
    int fd;
    if (int e = OpenRegularFile(host, forWriting, fd)) return e;
    TakeHandle(f, fd, recordSize, forWriting);
    return DosOk;
}

int CreateBound(DosFile& f, int recordSize) {
    DropHandle(f);
    std::string host;
    if (int e = DosToHostPath(f.Name, host)) return e;
    // O_EXCL never follows a link, so a broken link standing in the name's
    // place is refused instead of creating a file where the link points.
    int fd = HostOpenAt(AT_FDCWD, host.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        if (errno != EEXIST) return DosErrorFromErrno(errno, host, ErrAccessDenied);
        if (int e = OpenRegularFile(host, true, fd))
            return e == ErrFileNotFound ? ErrAccessDenied : e;
        if (HostFtruncate(fd, 0) != 0) {
            int e = DosErrorFromErrno(errno, host, ErrDiskWrite);
            close(fd);
            return e;
        }
    }
    TakeHandle(f, fd, recordSize, true);
    return DosOk;
}

void WriteAtPosition(DosFile& f, const void* data, int64_t size) {
    if (int e = WriteFullyAt(f.Handle, f.Position, data, size)) RunError(e, f.Name);
    f.Position += size;
}
} // namespace

void AssignFile(DosFile& f, std::string_view dosName) {
    f = DosFile{};
    f.Name = std::string(dosName);
}

bool FileExists(std::string_view name) {
    if (name.empty()) return false;
    DosFile f;
    AssignFile(f, name);
    if (TryOpenFile(f, 1) != DosOk) return false;
    CloseFile(f);
    return true;
}

bool IsReadOnlyFile(std::string_view name) {
    if (name.empty() || FileExists(name)) return false;
    DosFile f;
    AssignFile(f, name);
    if (TryOpenFileForReading(f, 1) != DosOk) return false;
    CloseFile(f);
    return true;
}

int TryOpenFile(DosFile& f, int recordSize) {
    return OpenBound(f, recordSize, true);
}

void OpenFile(DosFile& f, int recordSize) {
    if (int e = TryOpenFile(f, recordSize)) RunError(e, f.Name);
}

int TryOpenFileForReading(DosFile& f, int recordSize) {
    return OpenBound(f, recordSize, false);
}

void CreateFile(DosFile& f, int recordSize) {
    if (int e = CreateBound(f, recordSize)) RunError(e, f.Name);
}

// A record that the file ends inside of is as unreadable as one past the end:
// that is what stops the program on a damaged file of records.
void ReadRecord(DosFile& f, void* record) {
    RequireOpen(f);
    if (ReadFullyAt(f.Handle, f.Position, record, f.RecordSize) != f.RecordSize)
        RunError(ErrDiskRead, f.Name);
    f.Position += f.RecordSize;
}

void WriteRecord(DosFile& f, const void* record) {
    RequireWritable(f);
    WriteAtPosition(f, record, f.RecordSize);
}

void SeekRecord(DosFile& f, int64_t n) {
    RequireOpen(f);
    if (n < 0 || n > INT64_MAX / f.RecordSize) RunError(ErrDiskSeek, f.Name);
    f.Position = n * f.RecordSize;
}

int64_t FileSizeInBytes(DosFile& f) {
    RequireOpen(f);
    int64_t size = 0;
    if (int e = TryFileSizeInBytes(f, size)) RunError(e, f.Name);
    return size;
}

int TryFileSizeInBytes(const DosFile& f, int64_t& size) {
    size = 0;
    if (f.Handle < 0) return ErrFileNotOpen;
    struct stat st;
    if (HostFstat(f.Handle, &st) != 0) return DosErrorFromErrno(errno, "", ErrDiskRead);
    size = st.st_size;
    return DosOk;
}

int64_t FileSizeInRecords(DosFile& f) {
    return FileSizeInBytes(f) / f.RecordSize;
}

bool AtEndOfFile(DosFile& f) {
    return f.Position >= FileSizeInBytes(f);
}

void CloseFile(DosFile& f) {
    RequireOpen(f);
    if (TryCloseFile(f) != DosOk) RunError(ErrDiskWrite, f.Name);
}

int TryCloseFile(DosFile& f) {
    if (f.Handle < 0) return ErrFileNotOpen;
    int fd = f.Handle;
    f.Handle = -1;
    // Linux frees the descriptor even when close reports an error. For a file
    // that was written the report may mean lost data; for one only read there
    // is nothing to lose.
    if (HostClose(fd) != 0 && errno != EINTR && f.Writable) return ErrDiskWrite;
    return DosOk;
}

bool IsSameOpenFile(const DosFile& a, const DosFile& b) {
    struct stat sa, sb;
    if (a.Handle < 0 || b.Handle < 0 || fstat(a.Handle, &sa) != 0 || fstat(b.Handle, &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

int TryEraseFile(DosFile& f) {
    if (f.Handle >= 0) return ErrAccessDenied;
    std::string host;
    if (int e = DosToHostPath(f.Name, host)) return e;
    // The attributes are those of what the name leads to, as when opening;
    // a link itself is what gets removed.
    struct stat st;
    if (stat(host.c_str(), &st) != 0) return DosErrorFromErrno(errno, host, ErrAccessDenied);
    if (!S_ISREG(st.st_mode) || IsReadOnlyForUser(st)) return ErrAccessDenied;
    if (HostUnlinkAt(AT_FDCWD, host.c_str()) != 0) return DosErrorFromErrno(errno, host, ErrAccessDenied);
    return DosOk;
}

void EraseFile(DosFile& f) {
    if (int e = TryEraseFile(f)) RunError(e, f.Name);
}

int64_t ReadBytesAt(DosFile& f, int64_t offset, void* buffer, int64_t count) {
    RequireOpen(f);
    if (offset < 0) RunError(ErrDiskSeek, f.Name);
    if (count <= 0) return 0;
    int64_t n = ReadFullyAt(f.Handle, offset, buffer, count);
    if (n < 0) RunError(ErrDiskRead, f.Name);
    return n;
}

int TryReadBytesAt(const DosFile& f, int64_t offset, void* buffer, int64_t count, int64_t& read) {
    read = 0;
    if (f.Handle < 0) return ErrFileNotOpen;
    if (offset < 0) return ErrDiskSeek;
    if (count <= 0) return DosOk;
    const int64_t n = ReadFullyAt(f.Handle, offset, buffer, count);
    if (n < 0) return DosErrorFromErrno(errno, "", ErrDiskRead);
    read = n;
    return DosOk;
}

void WriteBytesAt(DosFile& f, int64_t offset, const void* buffer, int64_t count) {
    RequireWritable(f);
    if (int e = TryWriteBytesAt(f, offset, buffer, count)) RunError(e, f.Name);
}

// Changes bytes inside the file and nothing else: a write that would make the
// file longer (it shrank under us) is a failure, not an extension.
int TryWriteBytesAt(DosFile& f, int64_t offset, const void* buffer, int64_t count) {
    if (f.Handle < 0) return ErrFileNotOpen;
    if (!f.Writable) return ErrAccessDenied;
    if (offset < 0) return ErrDiskSeek;
    if (count <= 0) return DosOk;
    int64_t size = 0;
    if (int e = TryFileSizeInBytes(f, size)) return e;
    if (offset > size - count) return ErrDiskWrite;
    return WriteFullyAt(f.Handle, offset, buffer, count);
}

int TryFlushFileData(DosFile& f) {
    if (f.Handle < 0) return ErrFileNotOpen;
    int r;
    do r = HostFdatasync(f.Handle);
    while (r != 0 && errno == EINTR);
    // EINVAL: a file that cannot be flushed has nothing waiting to be.
    if (r != 0 && errno != EINVAL) return DosErrorFromErrno(errno, "", ErrDiskWrite);
    return DosOk;
}

namespace {
void FlushText(DosTextFile& t) {
    WriteAtPosition(t.File, t.Buffer.data(), static_cast<int64_t>(t.Buffer.size()));
    t.Buffer.clear();
}
} // namespace

void CreateTextFile(DosTextFile& t, std::string_view dosName) {
    AssignFile(t.File, dosName);
    CreateFile(t.File, 1);
    t.Buffer.clear();
}

void WriteLine(DosTextFile& t, std::string_view line) {
    RequireWritable(t.File);
    t.Buffer.append(line);
    t.Buffer.append("\r\n");
    if (t.Buffer.size() >= TextBufferLimit) FlushText(t);
}

void CloseTextFile(DosTextFile& t) {
    RequireWritable(t.File);
    FlushText(t);
    CloseFile(t.File);
}
