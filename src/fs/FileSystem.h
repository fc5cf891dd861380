#pragma once
// The file system as the program sees it: drive letters, backslash paths and
// 8 + 3 names, over the host's POSIX files. Drive C: is the host root "/";
// no other drive exists. Each host name shows as its 8.3 name: a valid 8.3
// name in upper case, any other name as an alias made from the name alone
// (DosNames.h), so that other names coming or going never change it.
//
// Operations come in two forms. The plain form is for the calls the program
// does not test: a failure stops the program with a run-time error naming the
// DOS error code. The Try form returns the DOS error code (0 for success) for
// the few places that handle a failure themselves.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// DOS error codes.
enum DosError : int {
    DosOk = 0,
    ErrFileNotFound = 2,
    ErrPathNotFound = 3,
    ErrTooManyOpenFiles = 4,
    ErrAccessDenied = 5,
    ErrInvalidHandle = 6,
    ErrOutOfMemory = 8,
    ErrInvalidDrive = 15,
    ErrNoMoreFiles = 18,
    ErrFileExists = 80, // a name a new file may not take
    // A DOS path names an alias (NAME~n) that no entry of its directory
    // claims any more, or that two entries claim: the path is not followed.
    ErrAliasUnresolved = 96,
    ErrDiskRead = 100,
    ErrDiskWrite = 101,
    ErrFileNotAssigned = 102,
    ErrFileNotOpen = 103,
};

// Run-time error codes beyond the DOS ones.
enum RunErrorCode : int {
    ErrDiskSeek = 156,     // a negative record number or byte offset
    // A whole-file save that took its name, but whose directory the disk did
    // not confirm: the file is the new one, and may not survive a power failure.
    ErrNotFlushed = 157,
    ErrHeapOverflow = 203, // out of memory
};

constexpr int MaxDosPath = 67;   // a directory path with its drive
constexpr int MaxDosName = 12;   // NAME.EXT

// Attribute bits of a directory entry.
enum DosAttr : uint8_t {
    AttrReadOnly = 0x01,
    AttrHidden = 0x02,
    AttrSystem = 0x04,
    AttrDirectory = 0x10,
    AttrArchive = 0x20,
};

std::string DosErrorMeaning(int code);

// Run-time error stop: restores the terminal (through the hook the program
// registers), prints "Runtime error NNN: <meaning> (<DOS path>)" on stderr
// and exits with status NNN.
using CleanupHook = void (*)();
void SetRunErrorCleanup(CleanupHook hook);
[[noreturn]] void RunError(int code, std::string_view dosPath);
// A program that promises its callers a few exit statuses (the commands for
// scripts) ends a run-time error stop with status instead of the error code;
// 0 restores the code.
void SetRunErrorStatus(int status);
// Makes a failed memory reservation stop the program with run-time error 203
// (the terminal restored first), like every other untested failure.
void InstallOutOfMemoryStop();

// Current directory, as "C:\" or "C:\HOME\USER".
std::string GetCurrentDir();

// The directory the program was started in, as "C:\GAMES": where the game
// list, module and listing files live. Recorded once at start-up from the
// current directory, which the program never changes afterwards.
void RecordHomeDirectory();
// The same for a program that refuses to start where the current directory
// cannot be named (a folder above it that may not be listed, say): 0, or
// the DOS code of why not, and then the host path, as the host names it.
int TryRecordHomeDirectory(std::string& hostPath);
// The one line that refuses a start in such a directory, every byte of the
// path printable.
std::string HomeDirectoryRefusal(int code, std::string_view hostPath);
const std::string& HomeDirectory();
// A name in a directory: "C:\GAMES" or "C:\" and "GAMEDAT.TSL" give
// "C:\GAMES\GAMEDAT.TSL" and "C:\GAMEDAT.TSL".
std::string DosChildPath(std::string_view dir, std::string_view name);
// The path of a file of the start-up directory (the game list, a module, a
// listing), so that it is found there whatever the current directory is.
std::string InHomeDirectory(std::string_view name);

// True when the file can be opened for reading and writing; a read-only file
// counts as missing. Never stops the program.
bool FileExists(std::string_view name);
// The file is there and may be read, but its permission bits refuse a
// write: a refused save is then the file's doing, not the directory's.
bool IsReadOnlyFile(std::string_view name);
// Makes a new directory (mode 0777 less the umask). ErrFileExists when
// anything stands under the name already; the name must be a valid 8.3 name.
int TryMakeDirectory(std::string_view dosPath);
int TryChangeDir(std::string_view dosPath); // a leading "X:" selects the drive (15 if not C)
// The directory a DOS path names, as the current directory would show it
// once changed to it (every link followed), without changing to it: 0 and
// the full path, or the error TryChangeDir would give.
int TryFullDirectoryPath(std::string_view dosPath, std::string& fullPath);

// The host path a DOS path (absolute, or relative to the current directory)
// stands for, resolved through the 8.3 names. Components that do not exist
// yet map to their host name in upper case. Returns an error code: 5 for a
// name whose entry is a device, FIFO, socket or broken link (nothing may open
// it); 3 for a missing last component that is not a valid 8.3 name (a file
// created under it would not show under the name it was created with), and
// for a directory whose DOS path is longer than MaxDosPath, which cannot be
// entered or hold a named file; ErrAliasUnresolved for a component of the
// form NAME~n that names no entry or more than one; 100 for a directory that
// could not be read.
int DosToHostPath(std::string_view dosPath, std::string& hostPath);
// The DOS path of an existing host path ("" with an error when it has none).
int HostToDosPath(std::string_view hostPath, std::string& dosPath);

// Directory search. The pattern is a path whose last component may hold the
// wildcards * and ?; the mask selects what is listed besides ordinary files:
// AttrDirectory adds directories (dot directories among them), AttrHidden
// adds hidden files (dot names).
// Devices, FIFOs, sockets and broken links are never listed. Entries come in
// byte order of the host names, "." and ".." first outside the root.
struct SearchRec {
    std::string Name;     // 8.3 name, upper case
    std::string HostName; // the host's own name behind it, any bytes; "." and ".." as they are
    int32_t Size;
    int32_t Time; // packed DOS date (high word) and time (low word), local time
    uint8_t Attr;
    // False for an entry FindAllByName only named: Size and Time are 0 until
    // DescribeFoundEntries looks at it.
    bool Described = true;
    // The rest of the search, taken when it began.
    std::vector<SearchRec> Pending;
};
int FindFirst(std::string_view pattern, uint8_t attrMask, SearchRec& rec);
int FindNext(SearchRec& rec);
// Every match at once, in the order FindFirst and FindNext give them: for a
// caller that keeps them all. No match is no error (DosOk, nothing found).
int FindAll(std::string_view pattern, uint8_t attrMask, std::vector<SearchRec>& found);
// The same, looking at no entry whose kind the directory gives (a
// directory, a regular file): those are only named, Described false, Attr
// by their kind and name (AttrDirectory, or AttrArchive and AttrHidden for a
// dot name). A directory of thousands of entries is then read at the cost of
// reading its names. hostDir is the directory searched, for the look later.
int FindAllByName(std::string_view pattern, uint8_t attrMask, std::vector<SearchRec>& found, std::string& hostDir);
// Looks at the entries FindAllByName only named: each then holds what
// FindAll would have given for it, or Attr 0 where the entry is no longer
// one FindAll lists (gone, or a device, FIFO, socket or broken link now).
void DescribeFoundEntries(const std::string& hostDir, std::vector<SearchRec>& recs);

// A packed DOS time, unpacked.
struct DosDateTime {
    uint16_t Year, Month, Day, Hour, Min, Sec;
};
DosDateTime UnpackTime(int32_t packed);
int32_t PackTime(const DosDateTime& t);
// A host time (seconds since the epoch) as a packed DOS time in local time;
// times before 1980 and after 2107 are clamped to the first and last DOS time.
int32_t PackHostTime(int64_t seconds);

// Splits a path into directory (with its trailing backslash), name (up to 8
// characters) and extension (with its dot, up to 4).
void SplitPath(std::string_view path, std::string& dir, std::string& name, std::string& ext);

// The characters a DOS name may hold besides the dot: A-Z a-z 0-9 and
// @ ` ! # $ % & ' ( ) - ^ _ { } ~.
bool IsDosNameChar(char c);
// True for NAME or NAME.EXT: 1 to 8 name characters, then optionally a dot
// and 1 to 3 more. Either case.
bool IsValidShortName(std::string_view name);

// Files of fixed-size records. The record size only sets the unit of
// positions and sizes: the file is an ordinary byte file. Opening for reading
// and writing (TryOpenFile, OpenFile, CreateFile) and erasing refuse a file
// that the permission bits mark read-only with 5, even for root;
// TryOpenFileForReading accepts it. Anything but a regular file (or a link to
// one) is refused with 5 and never opened.
struct DosFile {
    std::string Name; // the DOS name it is bound to
    int Handle = -1;
    int RecordSize = 1;
    bool Writable = false;
    int64_t Position = 0; // byte offset of the next ReadRecord or WriteRecord
};
void AssignFile(DosFile& f, std::string_view dosName);
int TryOpenFile(DosFile& f, int recordSize);         // existing file, read and write
void OpenFile(DosFile& f, int recordSize);
int TryOpenFileForReading(DosFile& f, int recordSize); // existing file, read only
void CreateFile(DosFile& f, int recordSize);          // create or truncate, read and write
void ReadRecord(DosFile& f, void* record);            // one whole record, else error 100
void WriteRecord(DosFile& f, const void* record);
void SeekRecord(DosFile& f, int64_t n);
int64_t FileSizeInRecords(DosFile& f);
int64_t FileSizeInBytes(DosFile& f);
bool AtEndOfFile(DosFile& f);
void CloseFile(DosFile& f); // one that is not open stops with 103
// Closes an open file whatever happens (the handle is gone after a failed
// close too): 0, or the DOS code of the failure.
int TryCloseFile(DosFile& f);
// Both files open and the same file on disk, whatever names reached it (a
// link, another alias or another case of the same name).
bool IsSameOpenFile(const DosFile& a, const DosFile& b);
int TryEraseFile(DosFile& f); // the file must be closed
void EraseFile(DosFile& f);

// Positioned byte transfers, for the saved game file; they leave
// DosFile.Position alone. A read past the end returns fewer bytes; a write must
// move its whole length inside the file, or the program stops (101 for one that
// would make the file longer).
int64_t ReadBytesAt(DosFile& f, int64_t offset, void* buffer, int64_t count);
void WriteBytesAt(DosFile& f, int64_t offset, const void* buffer, int64_t count);
// The same, for the saved game file's road, where a failure is told in a box
// and the program goes on: 0 or the DOS code of the failure (101 for a write
// that would make the file longer, as one that shrank meanwhile).
int TryFileSizeInBytes(const DosFile& f, int64_t& size);
int TryReadBytesAt(const DosFile& f, int64_t offset, void* buffer, int64_t count, int64_t& read);
int TryWriteBytesAt(DosFile& f, int64_t offset, const void* buffer, int64_t count);
// Makes the bytes written so far reach the disk: 0 or the DOS code of why
// the disk did not confirm them (the bytes are written all the same).
int TryFlushFileData(DosFile& f);

// Writes a whole file so that a failure or a killed program leaves either the
// old contents or the new, never a part: a temporary file beside it, flushed,
// then renamed over it, and the directory flushed. Refused with 5 (and nothing
// changed) where that cannot be done: a target marked read-only, a directory
// that refuses new files or cannot be opened to be flushed, and a file whose
// owner or group the replacement could not keep. Every failed step is
// reported, also one after the rename: ErrNotFlushed, the file then being
// the new one. The
// temporary file never outlives a failure, only a killed program.
int TrySaveWholeFile(std::string_view dosName, const void* data, size_t size);
void SaveWholeFile(std::string_view dosName, const void* data, size_t size);
// Like TrySaveWholeFile, for a name that must not exist yet: ErrFileExists
// when a file or directory stands under it, also when one appears while the
// data are being written (5, as DosToHostPath says, for a device, FIFO or
// broken link). The new file appears whole or not at all; where the file
// system can neither rename without replacing nor make hard links, nothing is
// written and the error is returned.
int TrySaveNewFile(std::string_view dosName, const void* data, size_t size);
// Removes the temporary files of saves whose program was killed: only names
// of the form .tessaly-PID-N.tmp in the current directory, only regular
// files, and only when no process PID is running. Returns how many it removed.
int RemoveStaleTemporaryFiles();
// The same in another directory (one that holds saves of the program's own).
int RemoveStaleTemporaryFilesIn(std::string_view dosDir);

// The same behind a symbolic link of the current directory (the game list,
// a module): in the directory of the file the link leads to, where its saves
// put their temporary files. Nothing for a name that is not such a link.
int RemoveStaleTemporaryFilesBehind(std::string_view dosName);
// Makes a save that a catchable signal interrupts remove its temporary file
// before the signal takes its course: wraps the handling each ending signal
// has now (set it up first, the terminal's restoring among it).
void RemoveTemporaryFileOnSignals();

// Folders of the program's own below the start-up directory (BACKUPS and the
// folders in it). In a start-up directory other users may write to, such a
// folder could be a symbolic link, or a folder of theirs, sending the
// program's files wherever they chose: each folder of the path is opened from
// the one above it without following a link and must belong to this user,
// or nothing is done in it. What is swapped in after the look is not
// followed either: the files go into the folder that was opened.
enum class FolderFault : uint8_t {
    None,
    Missing,      // nothing stands under the name
    SymbolicLink,
    OtherOwner,
    NotFolder,    // a file, or anything else but a folder
    HostError,    // the folder could not be looked at: Errno says why
};
// Invariants: Fault None means nothing was refused; otherwise Folder is the
// DOS path of the folder refused, and Errno is set for HostError.
struct FolderRefusal {
    std::string Folder;
    FolderFault Fault = FolderFault::None;
    int Errno = 0;
};
// Each does nothing unless every folder on the way is the program's own: 0,
// or a DOS code with the refusal saying which folder and why (a code with no
// refusal is a failure of the step itself). The folder's path must lie below
// the start-up directory.
// Makes a folder: ErrFileExists when anything stands under its name.
int TryMakeOwnFolder(std::string_view dosPath, FolderRefusal& refusal);
// The folder is there and the program's own.
int TryCheckOwnFolder(std::string_view dosPath, FolderRefusal& refusal);
// TrySaveNewFile, in such a folder.
int TrySaveNewFileInOwnFolder(std::string_view dosName, const void* data, size_t size, FolderRefusal& refusal);
// Erases a regular file of such a folder (a link is not followed, and stays).
int TryEraseInOwnFolder(std::string_view dosName);
// RemoveStaleTemporaryFilesIn, for such a folder; nothing in any other.
int RemoveStaleTemporaryFilesInOwnFolder(std::string_view dosPath);
// The refusal as the user reads it, the folder named from the start-up
// directory: "BACKUPS\CROWN is a symbolic link".
std::string FolderRefusalText(const FolderRefusal& refusal);

// Text files: lines ended by CR LF.
struct DosTextFile {
    DosFile File;
    std::string Buffer;
};
void CreateTextFile(DosTextFile& t, std::string_view dosName);
void WriteLine(DosTextFile& t, std::string_view line);
void CloseTextFile(DosTextFile& t);
