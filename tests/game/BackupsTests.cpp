// Backups: the names of folders and copies, the rotation that keeps the
// newest ten, two saved game files of one name, and the backup before the
// first write: made once, skipped for a very large file, and when it cannot
// be made, the change is not made either, whichever system call fails.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fs/HostIo.h"
#include "game/Backups.h"
#include "game/OpenGame.h"
#include "game/WatchFiles.h"
#include "support/ModuleTest.h"

TEST(BackupNames, FoldersCopiesAndWhichCopiesGo) {
    EXPECT_EQ(BackupFolderCandidate("CROWN.SAV", 0), "CROWN");
    EXPECT_EQ(BackupFolderCandidate("CROWN.SAV", 1), "CROWN_2");
    EXPECT_EQ(BackupFolderCandidate("SAVEGAME.DAT", 98), "SAVEG_99");
    EXPECT_EQ(BackupFolderCandidate("SAVEGAME.DAT", 99), "") << "no attempt left";
    EXPECT_EQ(BackupFolderCandidate("UL3F2A~1.GAM", 0), "UL3F2A_1") << "no alias form for a new name";
    EXPECT_EQ(BackupFolderCandidate("save", 0), "SAVE");

    EXPECT_EQ(BackupCopyName(12, "CROWN.SAV"), "00000012.SAV");
    EXPECT_EQ(BackupCopyName(1, "SAVE"), "00000001");
    EXPECT_EQ(BackupCopyNumber("00000012.SAV"), 12);
    EXPECT_EQ(BackupCopyNumber("00000001"), 1);
    for (const char* other : {"ORIGIN.TXT", "0000012.SAV", "0000001A.SAV", "000000123.SAV", ""})
        EXPECT_EQ(BackupCopyNumber(other), -1) << other;

    std::vector<std::string> names = {"ORIGIN.TXT"};
    for (int n = 11; n >= 1; --n) names.push_back(BackupCopyName(n, "X.SAV"));
    EXPECT_EQ(CopiesBeyond(names, 10), std::vector<std::string>{"00000001.SAV"});
    EXPECT_EQ(CopiesBeyond(names, 9), (std::vector<std::string>{"00000001.SAV", "00000002.SAV"}));
    EXPECT_TRUE(CopiesBeyond({"00000003.SAV"}, 10).empty());
}

namespace {
class BackupTest : public ModuleTest {
protected:
    BackupSettings Settings() { return {true, GetCurrentDir() + "\\BACKUPS"}; }
    void Open(const std::string& bytes) {
        WriteHostFile("SAVE.DAT", bytes);
        OpenSaveFile();
        game->Backups = Settings();
    }
    SaveWrite Write(int64_t offset, std::string_view bytes) {
        return WriteSaveBytes(*game, offset, bytes.data(), static_cast<int64_t>(bytes.size()));
    }
    // No files, and the game as it was opened first.
    void Fresh() {
        CloseGameFiles(*game);
        game->History = SaveHistoryRecord{};
        for (const auto& entry : std::filesystem::directory_iterator(scratch.Path()))
            std::filesystem::remove_all(entry.path());
    }
};
} // namespace

// Each backup is a new copy, byte for byte the file it was made of; the
// eleventh makes the oldest go.
TEST_F(BackupTest, NumberedCopiesNewestHighestTheNewestTenKept) {
    const std::string save = GetCurrentDir() + "\\SAVE.DAT";
    std::string copy;
    for (int n = 1; n <= 11; ++n) {
        ASSERT_EQ(MakeBackup(Settings(), save, "run " + std::to_string(n), copy), DosOk);
        EXPECT_EQ(copy, GetCurrentDir() + "\\BACKUPS\\SAVE\\" + BackupCopyName(n, "SAVE.DAT"));
    }
    std::vector<std::string> expected;
    for (int n = 2; n <= 11; ++n) expected.push_back(BackupCopyName(n, "SAVE.DAT"));
    expected.push_back("ORIGIN.TXT");
    EXPECT_EQ(HostDirNames("BACKUPS/SAVE"), expected);
    EXPECT_EQ(ReadHostFile("BACKUPS/SAVE/00000002.DAT"), "run 2");
    EXPECT_EQ(ReadHostFile("BACKUPS/SAVE/00000011.DAT"), "run 11");
    EXPECT_EQ(ReadHostFile("BACKUPS/SAVE/ORIGIN.TXT"), save + "\r\n" + scratch.Path() + "/SAVE.DAT\r\n");
}

// Saved game files of one name in two folders each get a folder of their own.
TEST_F(BackupTest, TwoSavesOfOneNameKeepTheirCopiesApart) {
    const std::string a = GetCurrentDir() + "\\A\\SAVE.DAT", b = GetCurrentDir() + "\\B\\SAVE.DAT";
    ASSERT_EQ(mkdir("A", 0755), 0);
    ASSERT_EQ(mkdir("B", 0755), 0);
    std::string copy;
    ASSERT_EQ(MakeBackup(Settings(), a, "a1", copy), DosOk);
    ASSERT_EQ(MakeBackup(Settings(), b, "b1", copy), DosOk);
    EXPECT_EQ(copy, GetCurrentDir() + "\\BACKUPS\\SAVE_2\\00000001.DAT");
    ASSERT_EQ(MakeBackup(Settings(), a, "a2", copy), DosOk);
    EXPECT_EQ(HostDirNames("BACKUPS/SAVE"), (std::vector<std::string>{"00000001.DAT", "00000002.DAT", "ORIGIN.TXT"}));
    EXPECT_EQ(ReadHostFile("BACKUPS/SAVE_2/ORIGIN.TXT"), b + "\r\n" + scratch.Path() + "/B/SAVE.DAT\r\n");
    EXPECT_EQ(ReadHostFile("BACKUPS/SAVE_2/00000001.DAT"), "b1");
    // A folder left without ORIGIN.TXT by a killed run is taken while empty.
    ASSERT_EQ(mkdir("BACKUPS/OTHER", 0755), 0);
    ASSERT_EQ(MakeBackup(Settings(), GetCurrentDir() + "\\OTHER.DAT", "o1", copy), DosOk);
    EXPECT_EQ(HostDirNames("BACKUPS/OTHER"), (std::vector<std::string>{"00000001.DAT", "ORIGIN.TXT"}));
}

// One backup a run, before the first write, of the file as it was.
TEST_F(BackupTest, TheFirstWriteOfARunIsBackedUpFirst) {
    Open("0123456789");
    EXPECT_EQ(Write(0, "AB").Status, WriteStatus::Written);
    EXPECT_EQ(Write(4, "CD").Status, WriteStatus::Written);
    EXPECT_EQ(HostDirNames("BACKUPS/SAVE"), (std::vector<std::string>{"00000001.DAT", "ORIGIN.TXT"}));
    EXPECT_EQ(ReadHostFile("BACKUPS/SAVE/00000001.DAT"), "0123456789");
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), "AB23CD6789");

    game->Backups.On = false; // --no-backup: the next run makes none
    game->History = SaveHistoryRecord{};
    EXPECT_EQ(Write(0, "XY").Status, WriteStatus::Written);
    EXPECT_EQ(HostDirNames("BACKUPS/SAVE").size(), 2u);
}

// A file over 64 MiB is written without a backup, and that is said once.
TEST_F(BackupTest, AFileTooLargeForABackupIsChangedWithoutOne) {
    Open("");
    ASSERT_EQ(truncate("SAVE.DAT", LargestBackup + 1), 0); // sparse: no disk space taken
    game->SaveFileSize = INT32_MAX;
    const SaveWrite first = Write(5, "A");
    EXPECT_EQ(first.Status, WriteStatus::Written);
    EXPECT_TRUE(first.TooLargeForBackup);
    EXPECT_FALSE(Write(6, "B").TooLargeForBackup) << "said once";
    EXPECT_FALSE(HostPathExists("BACKUPS"));
}

// BACKUPS taken by a file: no backup, so no change; the user can be told why.
TEST_F(BackupTest, NoBackupNoChange) {
    WriteHostFile("BACKUPS", "a file");
    Open("0123456789");
    const SaveWrite w = Write(0, "AB");
    EXPECT_EQ(w.Status, WriteStatus::BackupFailed);
    EXPECT_NE(w.DosError, DosOk);
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), "0123456789");
    EXPECT_EQ(UndoSaveWrite(*game).Status, WriteStatus::NothingToUndo) << "nothing to take back";
}

// Every system call of the backup and the write, failing in turn: the saved
// game file is the old one unless the write was made, a copy is whole or
// absent, and the failure is reported. Each try runs in a child process, as
// a failed in-place write stops the program.
TEST_F(BackupTest, WhicheverCallFailsTheSaveIsOldOrWrittenAndACopyWholeOrAbsent) {
    constexpr int NoFault = 99;
    const std::string save = "0123456789";
    int refused = 0, failed = 0;
    for (int n = 1;; ++n) {
        Fresh();
        Open(save);
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            InjectFault(HostCall::Any, n, n % 2 ? ENOSPC : EIO);
            const SaveWrite w = Write(0, "AB");
            _exit(!Faults.Failed ? NoFault : static_cast<int>(w.Status));
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        const int code = WEXITSTATUS(status);
        SCOPED_TRACE("call " + std::to_string(n) + " failed, status " + std::to_string(code));
        const std::string now = ReadHostFile("SAVE.DAT");
        const bool backedUp = HostPathExists("BACKUPS/SAVE/00000001.DAT");
        if (backedUp) {
            EXPECT_EQ(ReadHostFile("BACKUPS/SAVE/00000001.DAT"), save);
        }
        if (code == NoFault || code == int(WriteStatus::Written)) {
            EXPECT_EQ(now, "AB23456789");
            EXPECT_TRUE(backedUp);
        } else {
            EXPECT_EQ(now, save) << "a change without its backup";
        }
        if (code == int(WriteStatus::BackupFailed)) ++refused;
        if (code == NoFault) break;
        ++failed;
        ASSERT_LT(n, 200) << "the write never ends";
    }
    EXPECT_GE(refused, 10) << "too few of the calls failed the backup";
    std::printf("[ faults   ] backup before a write: %d calls failed in turn, %d of them refused the change\n",
                failed, refused);
}

namespace {
// What the game does to its file while Tessaly copies it: cut it to this size.
volatile sig_atomic_t cutTo = 0;
void CutSave(int) { truncate("SAVE.DAT", cutTo); }

// Runs the write in a child process with the plan set, the game's cut at
// the planned call: the status it ended in, or the run-time error's code
// had it stopped the program.
int StatusInChild(const std::function<SaveWrite()>& write, const std::function<void()>& plan) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        signal(SIGUSR1, CutSave);
        plan();
        _exit(static_cast<int>(write().Status));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace

// A backup is a file that existed: one taken while another program writes
// the file (it changed since last seen, or while it was read) is no backup,
// and the change waits; a file that shrank before the write is a refused
// write, never a stop of the program.
TEST_F(BackupTest, AFileAnotherProgramIsWritingIsNeitherBackedUpNorWritten) {
    struct Case {
        const char* What;
        HostCall Call; // the game cuts the file as this call of the write is made
        int Nth;
        int CutTo;
        WriteStatus Status;
        const char* SaveAfter;
        bool Copy;
    };
    const Case cases[] = {
        {"cut short as the bytes to change are read", HostCall::Read, 1, 4, WriteStatus::FileBeingWritten, "0123",
         false},
        {"cut short while being copied", HostCall::Read, 2, 4, WriteStatus::FileBeingWritten, "0123", false},
        {"emptied while being copied", HostCall::Read, 2, 0, WriteStatus::FileBeingWritten, "", false},
        {"emptied after the copy was read", HostCall::Open, 1, 0, WriteStatus::FileChanged, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Fresh();
        Open("0123456789");
        cutTo = c.CutTo;
        const int status = StatusInChild([&] { return Write(6, "AB"); }, [&] { InjectSignal(c.Call, c.Nth, SIGUSR1); });
        EXPECT_EQ(status, int(c.Status)) << "a status, never a stop";
        EXPECT_EQ(ReadHostFile("SAVE.DAT"), c.SaveAfter) << "nothing written";
        EXPECT_EQ(HostPathExists("BACKUPS/SAVE/00000001.DAT"), c.Copy);
        if (c.Copy) {
            EXPECT_EQ(ReadHostFile("BACKUPS/SAVE/00000001.DAT"), "0123456789") << "the file as it stood";
        }
    }

    // The game has begun its save since Tessaly last looked: 4 of 10 bytes.
    Fresh();
    Open("0123456789");
    WriteHostFile("SAVE.DAT", "wxyz");
    EXPECT_EQ(Write(0, "AB").Status, WriteStatus::FileBeingWritten);
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), "wxyz");
    EXPECT_FALSE(HostPathExists("BACKUPS/SAVE/00000001.DAT")) << "no copy of a half-written file";
    // Once the watch has seen the file as it now stands, the change goes ahead.
    CheckGameFilesOnDisk(*game);
    EXPECT_EQ(Write(0, "AB").Status, WriteStatus::Written);
    EXPECT_EQ(ReadHostFile("BACKUPS/SAVE/00000001.DAT"), "wxyz");
}

// A failed look at or read of the file while backing it up is told, and the
// program goes on.
TEST_F(BackupTest, AFailedReadOrLookInTheBackupRefusesTheChangeWithItsReason) {
    // The second read copies the file; the second and third looks are the
    // stamps before and after the copy.
    const std::pair<HostCall, int> calls[] = {{HostCall::Read, 2}, {HostCall::Stat, 2}, {HostCall::Stat, 3}};
    for (const auto& [call, nth] : calls) {
        SCOPED_TRACE(nth);
        Fresh();
        Open("0123456789");
        InjectFault(call, nth, EIO);
        const SaveWrite w = Write(0, "AB");
        ResetFaults();
        EXPECT_EQ(w.Status, WriteStatus::BackupFailed);
        EXPECT_EQ(w.DosError, ErrDiskRead);
        EXPECT_EQ(ReadHostFile("SAVE.DAT"), "0123456789");
    }
}

// The flushes of a first write: ORIGIN.TXT, its folder, the copy, its folder,
// then the save's. A copy whose folder the disk did not confirm is no backup
// to rely on: the change waits, told why. ORIGIN.TXT's folder is the copy's,
// which the copy's own flush confirms.
TEST_F(BackupTest, ACopyTheDiskDidNotConfirmRefusesTheChange) {
    const struct {
        int nth;
        WriteStatus status;
        int dosError;
        const char* now;
    } cases[] = {
        {2, WriteStatus::Written, DosOk, "AB23456789"},
        {4, WriteStatus::BackupFailed, ErrNotFlushed, "0123456789"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nth);
        Fresh();
        Open("0123456789");
        InjectFault(HostCall::Fsync, c.nth, EIO);
        const SaveWrite w = Write(0, "AB");
        ResetFaults();
        EXPECT_EQ(w.Status, c.status);
        EXPECT_EQ(w.DosError, c.dosError);
        EXPECT_FALSE(w.NotFlushed);
        EXPECT_EQ(ReadHostFile("SAVE.DAT"), c.now);
        EXPECT_EQ(ReadHostFile("BACKUPS/SAVE/00000001.DAT"), "0123456789");
    }
}

// ORIGIN.TXT: the DOS path, then the host path. A folder of an earlier run
// with the first line alone is still the same file's; one whose ORIGIN.TXT
// cannot be read refuses the backup with the reason, and never sends the
// copy into a folder of its own.
TEST_F(BackupTest, OriginOfEitherFormClaimsTheFolderAndOneThatCannotBeReadRefuses) {
    const std::string save = GetCurrentDir() + "\\SAVE.DAT";
    std::string copy;
    ASSERT_EQ(mkdir("BACKUPS", 0755), 0);
    ASSERT_EQ(mkdir("BACKUPS/SAVE", 0755), 0);
    WriteHostFile("BACKUPS/SAVE/ORIGIN.TXT", save + "\r\n");
    ASSERT_EQ(MakeBackup(Settings(), save, "old form", copy), DosOk);
    EXPECT_EQ(copy, GetCurrentDir() + "\\BACKUPS\\SAVE\\00000001.DAT");
    EXPECT_EQ(ReadHostFile("BACKUPS/SAVE/ORIGIN.TXT"), save + "\r\n") << "left as it was";

    for (int err : {EIO, EACCES}) {
        InjectFault(HostCall::Read, 1, err);
        const int e = MakeBackup(Settings(), save, "unread origin", copy);
        ResetFaults();
        EXPECT_EQ(e, err == EIO ? ErrDiskRead : ErrAccessDenied);
        EXPECT_FALSE(HostPathExists("BACKUPS/SAVE_2")) << "no second folder for the same file";
        EXPECT_EQ(HostDirNames("BACKUPS/SAVE"), (std::vector<std::string>{"00000001.DAT", "ORIGIN.TXT"}));
    }
}

// A save name with a '/' from a crafted game list: its backups go into the
// folder of the name after the last separator, and are made.
TEST_F(BackupTest, ASlashInTheSaveNameTakesTheNameAfterIt) {
    std::string copy;
    ASSERT_EQ(MakeBackup(Settings(), GetCurrentDir() + "\\DIR/SAVE.DAT", "slash", copy), DosOk);
    EXPECT_EQ(copy, GetCurrentDir() + "\\BACKUPS\\SAVE\\00000001.DAT");
    EXPECT_EQ(ReadHostFile("BACKUPS/SAVE/00000001.DAT"), "slash");
}

// In a start-up directory other users may write to, BACKUPS or a save's
// folder in it could be a symbolic link or another user's folder, sending
// the copies anywhere: the backup is refused, the folder named, and nothing
// lands where the link leads.
namespace {
enum class FolderMade { Link, Foreign, File };
}

TEST_F(BackupTest, ALinkedOrForeignBackupFolderIsRefusedAndNamed) {
    const bool canGiveAway = geteuid() == 0;
    const struct {
        const char* folder; // made in the way the case says, under the scratch directory
        FolderMade kind;
        const char* reason;
    } cases[] = {
        {"BACKUPS", FolderMade::Link, "BACKUPS is a symbolic link"},
        {"BACKUPS/SAVE", FolderMade::Link, "BACKUPS\\SAVE is a symbolic link"},
        {"BACKUPS", FolderMade::Foreign, "BACKUPS belongs to another user"},
        {"BACKUPS/SAVE", FolderMade::Foreign, "BACKUPS\\SAVE belongs to another user"},
        {"BACKUPS", FolderMade::File, "BACKUPS is not a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " " + c.reason);
        if (c.kind == FolderMade::Foreign && !canGiveAway) continue; // only root gives a folder away
        Fresh();
        Open("0123456789");
        if (std::string(c.folder) != "BACKUPS") {
            ASSERT_EQ(mkdir("BACKUPS", 0755), 0);
        }
        ASSERT_EQ(mkdir("ELSEWHERE", 0777), 0);
        switch (c.kind) {
        case FolderMade::Link: ASSERT_EQ(symlink("ELSEWHERE", c.folder), 0) << std::strerror(errno); break;
        case FolderMade::Foreign:
            ASSERT_EQ(mkdir(c.folder, 0777), 0);
            ASSERT_EQ(chown(c.folder, 65534, 65534), 0);
            break;
        case FolderMade::File: WriteHostFile(c.folder, "not a folder"); break;
        }
        // A link of BACKUPS\SAVE is made relative to BACKUPS.
        if (c.kind == FolderMade::Link && std::string(c.folder) != "BACKUPS") {
            ASSERT_EQ(unlink(c.folder), 0);
            ASSERT_EQ(symlink("../ELSEWHERE", c.folder), 0);
        }
        const SaveWrite w = Write(0, "AB");
        EXPECT_EQ(w.Status, WriteStatus::BackupFailed);
        EXPECT_EQ(w.Reason, c.reason);
        EXPECT_NE(WriteSentences(w, WriteTeller::ToolsScreen).find(c.reason), std::string::npos);
        EXPECT_EQ(ReadHostFile("SAVE.DAT"), "0123456789");
        EXPECT_TRUE(HostDirNames("ELSEWHERE").empty()) << "a copy followed the link";
        if (c.kind == FolderMade::Foreign) {
            EXPECT_TRUE(HostDirNames(c.folder).empty());
        }
    }
}

// A folder that cannot be looked at tells the host's reason, not a DOS
// code's guess.
TEST_F(BackupTest, AFolderThatCannotBeOpenedTellsTheHostsReason) {
    Open("0123456789");
    // The first open of the file layer's own is BACKUPS, on the way to the
    // save's folder in it.
    InjectFault(HostCall::Open, 1, EIO);
    const SaveWrite w = Write(0, "AB");
    ResetFaults();
    EXPECT_EQ(w.Status, WriteStatus::BackupFailed);
    EXPECT_EQ(w.Reason, "BACKUPS: Input/output error");
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), "0123456789");
}

// A folder at the last copy number, and a name whose every folder holds
// another save's copies: the change waits, and the user is told what is
// full and what to delete.
TEST_F(BackupTest, AFullFolderOrNoFolderLeftSaysWhatToDelete) {
    const std::string save = GetCurrentDir() + "\\SAVE.DAT";
    const auto lastCopy = [&] {
        ASSERT_EQ(mkdir("BACKUPS", 0755), 0);
        ASSERT_EQ(mkdir("BACKUPS/SAVE", 0755), 0);
        WriteHostFile("BACKUPS/SAVE/ORIGIN.TXT", save + "\r\n");
        WriteHostFile("BACKUPS/SAVE/99999999.DAT", "last");
    };
    const auto everyFolderTaken = [&] {
        ASSERT_EQ(mkdir("BACKUPS", 0755), 0);
        for (int attempt = 0; attempt <= 98; ++attempt) {
            const std::string folder = "BACKUPS/" + BackupFolderCandidate("SAVE.DAT", attempt);
            ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
            WriteHostFile(folder + "/ORIGIN.TXT", "C:\\OTHER\\SAVE.DAT\r\n");
        }
    };
    const struct {
        std::function<void()> make;
        const char* reason;
    } cases[] = {
        {lastCopy, "BACKUPS\\SAVE is full at copy 99999999: delete its copies"},
        {everyFolderTaken, "BACKUPS\\SAVE to SAVE_99 all hold other saves: delete old ones"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        Fresh();
        Open("0123456789");
        c.make();
        const SaveWrite w = Write(0, "AB");
        EXPECT_EQ(w.Status, WriteStatus::BackupFailed);
        EXPECT_EQ(w.Reason, c.reason);
        EXPECT_EQ(ReadHostFile("SAVE.DAT"), "0123456789");
        EXPECT_FALSE(HostPathExists("BACKUPS/SAVE/100000000.DAT"));
    }
}

// At start-up, the temporary files of killed saves go from every save's
// folder in BACKUPS and from the folders that linked list files lead to,
// but never through a linked folder of BACKUPS.
TEST_F(BackupTest, AStartSweepsTheBackupFoldersAndTheFoldersBehindLinks) {
    std::fflush(nullptr);
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    const std::string stale = ".tessaly-" + std::to_string(gone) + "-0.tmp";
    for (const char* dir : {"BACKUPS", "BACKUPS/SAVE", "BACKUPS/OTHER", "LISTS", "ELSEWHERE"})
        ASSERT_EQ(mkdir(dir, 0755), 0);
    ASSERT_EQ(symlink("../ELSEWHERE", "BACKUPS/LINKED"), 0);
    WriteHostFile("LISTS/GAMEDAT.TSL", "");
    WriteHostFile("LISTS/QUEST.MDL", "");
    ASSERT_EQ(symlink("LISTS/GAMEDAT.TSL", "GAMEDAT.TSL"), 0);
    ASSERT_EQ(symlink("LISTS/QUEST.MDL", "QUEST.MDL"), 0);
    const struct {
        std::string path;
        bool swept;
    } cases[] = {
        {"BACKUPS/SAVE/" + stale, true},
        {"BACKUPS/OTHER/" + stale, true},
        {"LISTS/" + stale, true},
        {"ELSEWHERE/" + stale, false}, // only a link of BACKUPS leads here
    };
    for (const auto& c : cases) WriteHostFile(c.path, "stale");

    RemoveStaleTemporaryFilesOfBackups(Settings());
    EXPECT_EQ(RemoveStaleTemporaryFilesBehind(GetCurrentDir() + "\\GAMEDAT.TSL"), 1);
    EXPECT_EQ(RemoveStaleTemporaryFilesBehind(GetCurrentDir() + "\\QUEST.MDL"), 0) << "swept already";
    for (const auto& c : cases) EXPECT_EQ(HostPathExists(c.path), !c.swept) << c.path;
}
