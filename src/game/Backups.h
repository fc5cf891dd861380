#pragma once
// Automatic backups. Before Tessaly first changes a saved game file during a
// run, a byte-exact copy of it goes into BACKUPS in the start-up directory
// (beside GAMEDAT.TSL, never beside the save, whose game may list its
// folder): one folder for each saved game file, numbered copies in it,
// newest highest, the latest BackupsKept of them kept.
//
//   BACKUPS\CROWN\ORIGIN.TXT     the DOS path of the saved game file, then
//                               its host path, each line ended by CR LF
//   BACKUPS\CROWN\00000011.SAV   the oldest copy kept
//   BACKUPS\CROWN\00000020.SAV   the newest
//
// A folder is named after the name part of the saved game file (with "_"
// for "~", which a new name may not hold); ORIGIN.TXT says whose it is, and
// a saved game file of the same name elsewhere takes CROWN_2, CROWN_3 and so
// on. A copy is named by its number in eight digits and the saved game
// file's extension. Every file is written whole or not at all.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr std::string_view BackupsFolderName = "BACKUPS";
constexpr std::string_view BackupOriginName = "ORIGIN.TXT";
constexpr int BackupsKept = 10;
// A larger saved game file is not copied; the user is told instead.
constexpr int64_t LargestBackup = 64 * 1024 * 1024;

// Invariants: when On, Folder is the DOS path of the BACKUPS folder.
struct BackupSettings {
    bool On = false;
    std::string Folder;
};
// Backups on or off, in BACKUPS in the start-up directory.
BackupSettings BackupsInStartupDirectory(bool on);

// The folder name a saved game file's backups try, attempt 0 first; empty
// when no attempt is left.
std::string BackupFolderCandidate(std::string_view saveFileName, int attempt);
std::string BackupCopyName(int64_t number, std::string_view saveFileName);
// The number of a copy's name; -1 for any other name.
int64_t BackupCopyNumber(std::string_view name);
// Of the copies' names, those to delete so that the newest keep remain.
std::vector<std::string> CopiesBeyond(std::vector<std::string> names, int keep);

// Writes bytes, the saved game file at saveDosPath, as its newest backup
// and deletes the copies beyond the newest BackupsKept. Returns 0, or the
// DOS code of why no copy could be written; copyPath is the new copy's DOS
// path.
// BACKUPS and the save's folder in it must be the program's own (see
// TryMakeOwnFolder): a symbolic link or another user's folder is refused.
// reason: why no copy was written, in words, where the code's meaning would
// not say it (which folder, and what to do); "" otherwise.
int MakeBackup(const BackupSettings& settings, std::string_view saveDosPath, const std::string& bytes,
               std::string& copyPath, std::string& reason);
int MakeBackup(const BackupSettings& settings, std::string_view saveDosPath, const std::string& bytes,
               std::string& copyPath);
// Removes the temporary files that killed runs left in the save's folders
// of BACKUPS (those of the program's own only).
void RemoveStaleTemporaryFilesOfBackups(const BackupSettings& settings);
