#pragma once
// A file's stamp: where its name led and how the file looked when last seen
// (its identity, size and modification time), to notice another program
// writing, replacing or deleting it.
#include <cstdint>
#include <string>

#include "fs/FileSystem.h"

// Invariants: when Valid, HostPath is where the file was opened, Device and
// Inode name the open file, Size and the modification time are what it had
// then (after Tessaly's own last write); Gone says that the path named no
// file at the last look and the user has been told.
struct FileStamp {
    bool Valid = false;
    std::string HostPath;
    uint64_t Device = 0;
    uint64_t Inode = 0;
    int64_t Size = 0;
    int64_t ModifiedSeconds = 0;
    int64_t ModifiedNanoseconds = 0;
    bool Gone = false;
};

// How a file is now, against its stamp.
enum class FileLook : uint8_t {
    Same,
    Changed,  // written in place: its size or modification time differ
    Replaced, // its name leads to another file now (a new copy renamed over it)
    Gone,     // its name leads to no file
};
// Stamps the open file as it is now, at the host path its DOS name leads to;
// false (the stamp not valid) when the name leads nowhere.
bool TakeStamp(const DosFile& file, FileStamp& stamp);
// A stamp taken of another open file (one the program opened anew) counts as
// the same: only the path and the file's own changes count. A name that
// cannot be looked at (its folder unreadable, a failing disk) looks Gone,
// with the DOS code of why in lookError (0 when it truly leads nowhere).
FileLook LookAtFile(const DosFile& file, const FileStamp& stamp, int* lookError = nullptr);
// True when the open file can be looked at and is not the file the stamp
// was taken of (the program opened it anew under the same name since).
bool StampedAnotherFile(const DosFile& file, const FileStamp& stamp);
// The open file as it is now (identity, size, modification time; no path),
// to compare before and after a copy: 0, or the DOS code of why it cannot be
// looked at.
int StampOpenFile(const DosFile& file, FileStamp& stamp);
// Whether two stamps name the same file with the same size and time.
bool SameStamps(const FileStamp& a, const FileStamp& b);
// Whether the open file may be written now by its permission bits, as the
// file layer rules (readOnly); false when it cannot be looked at.
bool LookAtPermission(const DosFile& file, bool& readOnly);
// The open file's size as it is now; 0 when it is not open or cannot be
// looked at.
int64_t OpenFileSize(const DosFile& file);
