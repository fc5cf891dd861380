// Interim, simple versions of the file operations that the full file layer
// replaces; delete this file when the full DosFiles.cpp and the path layer
// define these functions.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fs/FileSystem.h"

namespace {
// This is the descriptor's own offset. Reads and writes move it and SeekRecord sets it, so
// AtEndOfFile depends on the calls made before it.
int64_t Position(DosFile& f) { return lseek(f.Handle, 0, SEEK_CUR); }
} // namespace

// Any failure of open is reported as ErrFileNotFound. On success the offset starts at 0 and
// RecordSize is set.
int TryOpenFileForReading(DosFile& f, int recordSize) {
    std::string host;
    if (int e = DosToHostPath(f.Name, host)) return e;
    f.Handle = open(host.c_str(), O_RDONLY | O_CLOEXEC);
    if (f.Handle < 0) return ErrFileNotFound;
    f.RecordSize = recordSize;
    return DosOk;
}

// O_TRUNC empties a file that already exists. Any failure of open stops the program with
// ErrAccessDenied.
void CreateFile(DosFile& f, int recordSize) {
    std::string host;
    if (int e = DosToHostPath(f.Name, host)) RunError(e, f.Name);
    f.Handle = open(host.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (f.Handle < 0) RunError(ErrAccessDenied, f.Name);
    f.RecordSize = recordSize;
    f.Writable = true;
}

// Reads at the descriptor's current offset and advances it. A short read, at the end or inside a
// record, stops the program with ErrDiskRead.
void ReadRecord(DosFile& f, void* record) {
    if (read(f.Handle, record, static_cast<size_t>(f.RecordSize)) != f.RecordSize) RunError(ErrDiskRead, f.Name);
}

void WriteRecord(DosFile& f, const void* record) {
    if (write(f.Handle, record, static_cast<size_t>(f.RecordSize)) != f.RecordSize) RunError(ErrDiskWrite, f.Name);
}

// Records are numbered from 0, so record 3 of 16-byte records starts at byte 48.
void SeekRecord(DosFile& f, int64_t n) { lseek(f.Handle, n * f.RecordSize, SEEK_SET); }
int64_t FileSizeInBytes(DosFile& f) {
    struct stat st {};
    fstat(f.Handle, &st);
    return st.st_size;
}
// Integer division drops a partial last record: 50 bytes of 16-byte records count as 3.
int64_t FileSizeInRecords(DosFile& f) { return FileSizeInBytes(f) / f.RecordSize; }
bool AtEndOfFile(DosFile& f) { return Position(f) >= FileSizeInBytes(f); }

int TryEraseFile(DosFile& f) {
    std::string host;
    if (int e = DosToHostPath(f.Name, host)) return e;
    return unlink(host.c_str()) == 0 ? DosOk : ErrFileNotFound;
}
void EraseFile(DosFile& f) {
    if (int e = TryEraseFile(f)) RunError(e, f.Name);
}

// pread leaves the offset used by ReadRecord and WriteRecord where it was. Near the end of the
// file the count returned may be less than asked.
int64_t ReadBytesAt(DosFile& f, int64_t offset, void* buffer, int64_t count) {
    ssize_t n = pread(f.Handle, buffer, static_cast<size_t>(count), offset);
    if (n < 0) RunError(ErrDiskRead, f.Name);
    return n;
}

void WriteBytesAt(DosFile& f, int64_t offset, const void* buffer, int64_t count) {
    if (pwrite(f.Handle, buffer, static_cast<size_t>(count), offset) != count) RunError(ErrDiskWrite, f.Name);
}

// Creates or empties the file, writes all size bytes in one call and closes it. A short write
// stops the program with ErrDiskWrite.
void SaveWholeFile(std::string_view dosName, const void* data, size_t size) {
    DosFile f;
    AssignFile(f, dosName);
    CreateFile(f, 1);
    if (write(f.Handle, data, size) != static_cast<ssize_t>(size)) RunError(ErrDiskWrite, dosName);
    CloseFile(f);
}

void CreateTextFile(DosTextFile& t, std::string_view dosName) {
    AssignFile(t.File, dosName);
    CreateFile(t.File, 1);
    t.Buffer.clear();
}
// Lines only collect in the buffer, each ended by CR LF. Nothing reaches the file until
// CloseTextFile writes the whole buffer at once.
void WriteLine(DosTextFile& t, std::string_view line) {
    t.Buffer.append(line);
    t.Buffer.append("\r\n");
}
void CloseTextFile(DosTextFile& t) {
    if (write(t.File.Handle, t.Buffer.data(), t.Buffer.size()) != static_cast<ssize_t>(t.Buffer.size()))
        RunError(ErrDiskWrite, t.File.Name);
    CloseFile(t.File);
}
