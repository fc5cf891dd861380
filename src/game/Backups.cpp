// The backups of saved game files: a folder for each save under BACKUPS,
// claimed by an origin file, and the numbered copies kept in it.
#include "game/Backups.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "fs/FileSystem.h"
#include "text/Text.h"

namespace {
constexpr int CopyDigits = 8;
constexpr int LastFolderAttempt = 98; // CROWN_99
constexpr int64_t LongestOrigin = 256;
constexpr int64_t LastCopyNumber = 99999999;

std::string_view NamePart(std::string_view fileName) { return fileName.substr(0, fileName.find('.')); }
std::string_view Extension(std::string_view fileName) {
    const size_t dot = fileName.find('.');
    return dot == std::string_view::npos ? std::string_view() : fileName.substr(dot);
}

// A crafted game list may put a '/' into the name: the name is what follows
// the last separator of either kind.
std::string_view FileNameOf(std::string_view dosPath) { return dosPath.substr(dosPath.find_last_of("\\/") + 1); }

std::string Child(std::string_view folder, std::string_view name) {
    return std::string(folder) + (folder.ends_with('\\') ? "" : "\\") + std::string(name);
}

// The first line says whose the folder is; the second, the file's host
// path, is for the user who looks for the backups of a given file. Folders
// made before the second line was written have the first alone.
std::string OriginFirstLine(std::string_view saveDosPath) { return UpperCaseText(saveDosPath) + "\r\n"; }

std::string OriginText(std::string_view saveDosPath) {
    std::string host;
    std::error_code e;
    if (DosToHostPath(saveDosPath, host) != DosOk) return OriginFirstLine(saveDosPath);
    const std::filesystem::path full = std::filesystem::absolute(host, e); // the name, its links not followed
    return OriginFirstLine(saveDosPath) + (e ? host : full.lexically_normal().string()) + "\r\n";
}

bool OriginNames(std::string_view origin, std::string_view saveDosPath) {
    const std::string first = OriginFirstLine(saveDosPath);
    return origin.starts_with(first);
}

// 0 with the text, or why it could not be read.
int ReadOrigin(const std::string& folder, std::string& text) {
    DosFile file;
    AssignFile(file, Child(folder, BackupOriginName));
    if (int e = TryOpenFileForReading(file, 1)) return e;
    int64_t size = 0, read = 0;
    int e = TryFileSizeInBytes(file, size);
    text.assign(static_cast<size_t>(std::min(size, LongestOrigin)), '\0');
    if (!e) e = TryReadBytesAt(file, 0, text.data(), std::ssize(text), read);
    text.resize(static_cast<size_t>(read));
    TryCloseFile(file); // only read: nothing to lose
    return e;
}

int WriteOrigin(const std::string& folder, std::string_view saveDosPath, FolderRefusal& refusal) {
    const std::string text = OriginText(saveDosPath);
    const int e = TrySaveNewFileInOwnFolder(Child(folder, BackupOriginName), text.data(), text.size(), refusal);
    // It stands there now, and the copy's save flushes the same folder
    // before any change is made.
    return e == ErrNotFlushed ? DosOk : e;
}

std::vector<std::string> FileNamesIn(const std::string& folder) {
    std::vector<std::string> names;
    SearchRec rec;
    for (int e = FindFirst(Child(folder, "*.*"), 0, rec); e == DosOk; e = FindNext(rec)) names.push_back(rec.Name);
    return names;
}

// A folder found without ORIGIN.TXT (a run killed right after making it)
// is taken over only while it holds nothing. An ORIGIN.TXT that cannot be
// read says nothing of whose the folder is: the backup is refused with the
// reason, rather than made in a folder of its own beside the real one.
int ClaimFolder(const std::string& folder, std::string_view saveDosPath, bool& claimed, FolderRefusal& refusal) {
    claimed = false;
    // Nothing is read from a folder that is not the program's own either.
    if (int e = TryCheckOwnFolder(folder, refusal)) return e;
    std::string origin;
    const int e = ReadOrigin(folder, origin);
    if (e == DosOk) {
        claimed = OriginNames(origin, saveDosPath);
        return DosOk;
    }
    if (e != ErrFileNotFound) return e;
    if (!FileNamesIn(folder).empty()) return DosOk;
    if (int w = WriteOrigin(folder, saveDosPath, refusal)) return w;
    claimed = true;
    return DosOk;
}

// What to do when every folder a save's name may take holds another save's
// copies.
std::string NoFolderLeft(std::string_view saveName) {
    return std::string(BackupsFolderName) + "\\" + BackupFolderCandidate(saveName, 0) + " to " +
           BackupFolderCandidate(saveName, LastFolderAttempt) + " all hold other saves: delete old ones";
}

// The saved game file's folder, made when it has none yet.
int FindBackupFolder(const BackupSettings& settings, std::string_view saveDosPath, std::string& folder,
                     FolderRefusal& refusal, std::string& reason) {
    const std::string_view saveName = FileNameOf(saveDosPath);
    for (int attempt = 0;; ++attempt) {
        const std::string name = BackupFolderCandidate(saveName, attempt);
        if (name.empty()) {
            reason = NoFolderLeft(saveName);
            return ErrAccessDenied;
        }
        folder = Child(settings.Folder, name);
        const int made = TryMakeOwnFolder(folder, refusal);
        if (made == DosOk) return WriteOrigin(folder, saveDosPath, refusal);
        if (made != ErrFileExists) return made;
        bool claimed = false;
        if (int e = ClaimFolder(folder, saveDosPath, claimed, refusal)) return e;
        if (claimed) return DosOk;
    }
}

int64_t NewestNumber(const std::vector<std::string>& names) {
    int64_t newest = 0;
    for (const std::string& name : names) newest = std::max(newest, BackupCopyNumber(name));
    return newest;
}

// The next free number; a copy that appears under it meanwhile moves it on.
// Past the last number of eight digits, the folder is full: numbers are
// not begun again, as the newest copy would then be taken for the oldest.
int WriteCopy(const std::string& folder, std::string_view saveName, const std::string& bytes,
              std::vector<std::string>& names, std::string& copyPath, FolderRefusal& refusal, std::string& reason) {
    int64_t number = NewestNumber(names) + 1;
    for (int tries = 0;; ++tries, ++number) {
        if (number > LastCopyNumber) {
            reason = std::string(BackupsFolderName) + "\\" + std::string(FileNameOf(folder)) + " is full at copy " +
                     std::to_string(LastCopyNumber) + ": delete its copies";
            return ErrAccessDenied;
        }
        const std::string name = BackupCopyName(number, saveName);
        copyPath = Child(folder, name);
        // A copy whose name the disk did not confirm may be gone after a
        // power failure while the change survives: the change waits (and
        // no older copy goes).
        const int e = TrySaveNewFileInOwnFolder(copyPath, bytes.data(), bytes.size(), refusal);
        if (e == ErrFileExists && tries < BackupsKept) continue;
        if (e == DosOk) names.push_back(name);
        return e;
    }
}

int MakeBackupIn(const BackupSettings& settings, std::string_view saveDosPath, const std::string& bytes,
                 std::string& copyPath, FolderRefusal& refusal, std::string& reason) {
    const int made = TryMakeOwnFolder(settings.Folder, refusal);
    if (made != DosOk && made != ErrFileExists) return made;
    if (made == ErrFileExists)
        if (int e = TryCheckOwnFolder(settings.Folder, refusal)) return e;
    std::string folder;
    if (int e = FindBackupFolder(settings, saveDosPath, folder, refusal, reason)) return e;
    RemoveStaleTemporaryFilesInOwnFolder(folder);
    std::vector<std::string> names = FileNamesIn(folder);
    if (int e = WriteCopy(folder, FileNameOf(saveDosPath), bytes, names, copyPath, refusal, reason)) return e;
    for (const std::string& old : CopiesBeyond(names, BackupsKept)) TryEraseInOwnFolder(Child(folder, old));
    return DosOk;
}
} // namespace

void RemoveStaleTemporaryFilesOfBackups(const BackupSettings& settings) {
    FolderRefusal refusal;
    if (TryCheckOwnFolder(settings.Folder, refusal) != DosOk) return;
    std::vector<SearchRec> found;
    FindAll(Child(settings.Folder, "*.*"), AttrDirectory, found);
    for (const SearchRec& rec : found)
        if ((rec.Attr & AttrDirectory) && rec.Name != "." && rec.Name != "..")
            RemoveStaleTemporaryFilesInOwnFolder(Child(settings.Folder, rec.Name));
}

BackupSettings BackupsInStartupDirectory(bool on) {
    return {on, Child(HomeDirectory(), BackupsFolderName)};
}

std::string BackupFolderCandidate(std::string_view saveFileName, int attempt) {
    std::string name(NamePart(saveFileName).substr(0, 8));
    if (name.empty()) name = "SAVE";
    std::replace(name.begin(), name.end(), '~', '_');
    name = UpperCaseText(name);
    if (attempt == 0) return name;
    if (attempt < 0 || attempt > LastFolderAttempt) return "";
    return name.substr(0, 5) + "_" + std::to_string(attempt + 1);
}

std::string BackupCopyName(int64_t number, std::string_view saveFileName) {
    char digits[24];
    std::snprintf(digits, sizeof digits, "%0*lld", CopyDigits, static_cast<long long>(number));
    return digits + UpperCaseText(Extension(saveFileName));
}

int64_t BackupCopyNumber(std::string_view name) {
    const std::string_view digits = NamePart(name);
    if (static_cast<int>(digits.size()) != CopyDigits) return -1;
    int64_t number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return -1;
        number = number * 10 + (c - '0');
    }
    return number;
}

std::vector<std::string> CopiesBeyond(std::vector<std::string> names, int keep) {
    std::erase_if(names, [](const std::string& name) { return BackupCopyNumber(name) < 0; });
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return BackupCopyNumber(a) < BackupCopyNumber(b);
    });
    const size_t drop = names.size() > size_t(keep) ? names.size() - size_t(keep) : 0;
    names.resize(drop);
    return names;
}

// A copy that cannot be deleted stays: an extra old copy harms nothing.
int MakeBackup(const BackupSettings& settings, std::string_view saveDosPath, const std::string& bytes,
               std::string& copyPath, std::string& reason) {
    reason.clear();
    FolderRefusal refusal;
    const int e = MakeBackupIn(settings, saveDosPath, bytes, copyPath, refusal, reason);
    if (e && reason.empty()) reason = FolderRefusalText(refusal);
    return e;
}

int MakeBackup(const BackupSettings& settings, std::string_view saveDosPath, const std::string& bytes,
               std::string& copyPath) {
    std::string reason;
    return MakeBackup(settings, saveDosPath, bytes, copyPath, reason);
}
