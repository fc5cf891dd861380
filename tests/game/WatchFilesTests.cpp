// The watch of the open game's files: the kernel wakes the wait when another
// program changes them, the look then tells what changed, and where the
// kernel cannot watch, the clock looks instead.
#include <poll.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <functional>

#include "fs/HostIo.h"
#include "game/WatchFiles.h"
#include "support/ModuleTest.h"

namespace {
bool Readable(int fd) {
    pollfd watched{fd, POLLIN, 0};
    return poll(&watched, 1, 0) > 0 && (watched.revents & POLLIN);
}

class WatchFilesTest : public ModuleTest {
protected:
    void TearDown() override {
        ResetFaults();
        ModuleTest::TearDown();
    }
    // SAVE.DAT with these bytes and mode, open as the module screen opens it.
    void OpenSave(const std::string& bytes, mode_t mode = 0644) {
        CloseGameFiles(*game);
        unlink("SAVE.DAT");
        WriteHostFile("SAVE.DAT", bytes, mode);
        OpenSaveFile();
    }
};
} // namespace

// Each way the game may change its save wakes the wait, and the look that
// follows says what happened; nothing is left to wake it again.
TEST_F(WatchFilesTest, EachChangeOfTheSaveByAnotherProgramWakesTheWaitAndIsTold) {
    struct Case {
        const char* Name;
        std::function<void()> Change;
        bool Save, Gone, Permission, ReadOnlyAfter;
    };
    const Case cases[] = {
        {"written in place", [] { RewriteHostFile("SAVE.DAT", "wxyz"); }, true, false, false, false},
        {"a new copy renamed over it",
         [] {
             WriteHostFile("NEW.DAT", "wxyz");
             ASSERT_EQ(rename("NEW.DAT", "SAVE.DAT"), 0);
         },
         true, false, false, false},
        {"deleted", [] { unlink("SAVE.DAT"); }, false, true, false, false},
        {"made read-only", [] { chmod("SAVE.DAT", 0444); }, false, false, true, true},
    };
    for (const Case& c : cases) {
        OpenSave("abcd");
        const DiskWatchWait wait = PrepareDiskWatch(*game);
        ASSERT_GE(wait.Descriptor, 0) << c.Name;
        EXPECT_EQ(wait.TickMs, -1) << c.Name << ": nothing to look at by the clock";
        EXPECT_FALSE(Readable(wait.Descriptor)) << c.Name;
        c.Change();
        EXPECT_TRUE(Readable(wait.Descriptor)) << c.Name;
        DiskChange change;
        EXPECT_TRUE(LookForDiskChange(*game, change)) << c.Name;
        EXPECT_EQ(change.Save, c.Save) << c.Name;
        EXPECT_EQ(change.SaveGone, c.Gone) << c.Name;
        EXPECT_EQ(change.Permission, c.Permission) << c.Name;
        EXPECT_EQ(game->SaveReadOnly, c.ReadOnlyAfter) << c.Name;
        // What the look itself did (closing the old handle) may wake the
        // wait once more, but finds nothing to look at.
        const DiskWatchWait next = PrepareDiskWatch(*game);
        EXPECT_FALSE(LookForDiskChange(*game, change)) << c.Name;
        EXPECT_FALSE(Readable(next.Descriptor)) << c.Name << ": every event was taken";
    }
}

// A save that went and comes back under its name (the game writes it anew):
// the folder's watch tells, and the new file is opened and watched in turn.
TEST_F(WatchFilesTest, ASaveMadeAgainUnderItsNameIsOpenedAndWatched) {
    OpenSave("abcd");
    DiskWatchWait wait = PrepareDiskWatch(*game);
    DiskChange change;
    unlink("SAVE.DAT");
    ASSERT_TRUE(LookForDiskChange(*game, change));
    ASSERT_TRUE(change.SaveGone);
    wait = PrepareDiskWatch(*game);
    WriteHostFile("SAVE.DAT", "new!!");
    ASSERT_TRUE(Readable(wait.Descriptor));
    ASSERT_TRUE(LookForDiskChange(*game, change));
    EXPECT_TRUE(change.Save);
    EXPECT_EQ(game->SaveFileSize, 5);

    wait = PrepareDiskWatch(*game);
    RewriteHostFile("SAVE.DAT", "again");
    EXPECT_TRUE(Readable(wait.Descriptor)) << "the new file is the one watched";
    EXPECT_TRUE(LookForDiskChange(*game, change));
    EXPECT_TRUE(change.Save);
}

// Other files of the folder wake the wait but are not looked at: the stamp
// made to differ here would otherwise be reported.
TEST_F(WatchFilesTest, OtherFilesOfTheFolderAreNotLookedAt) {
    OpenSave("abcd");
    const DiskWatchWait wait = PrepareDiskWatch(*game);
    game->SaveStamp.Size = 99;
    WriteHostFile("OTHER.DAT", "xy");
    ASSERT_EQ(rename("OTHER.DAT", "THIRD.DAT"), 0);
    EXPECT_TRUE(Readable(wait.Descriptor));
    DiskChange change;
    EXPECT_FALSE(LookForDiskChange(*game, change));
    EXPECT_FALSE(Readable(wait.Descriptor));
}

TEST_F(WatchFilesTest, TheSecondFileOfTheSplitIsWatchedToo) {
    OpenSave("abcd");
    WriteHostFile("SECOND.DAT", "efgh");
    game->SecondFileName = GetCurrentDir() + "\\SECOND.DAT";
    AssignFile(game->SecondFile, game->SecondFileName);
    ASSERT_EQ(TryOpenFileForReading(game->SecondFile, 1), DosOk);
    game->SplitScreen = true;
    const DiskWatchWait wait = PrepareDiskWatch(*game);
    EXPECT_EQ(wait.TickMs, -1);
    RewriteHostFile("SECOND.DAT", "ef");
    EXPECT_TRUE(Readable(wait.Descriptor));
    DiskChange change;
    EXPECT_TRUE(LookForDiskChange(*game, change));
    EXPECT_TRUE(change.Second);
    EXPECT_FALSE(change.Save);
    EXPECT_EQ(game->SaveFileSize, 2);
}

// Where the kernel cannot watch (no inotify, no watches left, too many
// instances), the wait looks by the clock, and the look finds a write as
// before; a look by the clock that finds nothing says so.
TEST_F(WatchFilesTest, WhereTheKernelCannotWatchTheClockLooks) {
    struct Case {
        const char* Name;
        int FailingCall; // of the Watch calls: making the watch, adding the folder, adding the file
        int Errno;
    };
    const Case cases[] = {
        {"no inotify instance left", 1, EMFILE},
        {"no watch left for the folder", 2, ENOSPC},
        {"no watch left for the file", 3, ENOSPC},
    };
    for (const Case& c : cases) {
        CloseGameFiles(*game);
        OpenSave("abcd");
        InjectFault(HostCall::Watch, c.FailingCall, c.Errno);
        const DiskWatchWait wait = PrepareDiskWatch(*game);
        EXPECT_TRUE(Faults.Failed) << c.Name;
        EXPECT_EQ(wait.TickMs, WatchIntervalMs) << c.Name;
        DiskChange change;
        EXPECT_FALSE(LookForDiskChange(*game, change)) << c.Name;
        RewriteHostFile("SAVE.DAT", "wxyz");
        EXPECT_TRUE(LookForDiskChange(*game, change)) << c.Name;
        EXPECT_TRUE(change.Save) << c.Name;
        ResetFaults();
    }
}

// A chmod that no look has seen yet: the write looks at the permission
// first, so a file made read-only is never written through the handle
// opened for writing (which the kernel would still allow), and one made
// writable is written without the game being opened again.
TEST_F(WatchFilesTest, TheWriteFollowsAPermissionNoLookHasSeen) {
    struct Case {
        const char* Name;
        mode_t Before, After;
        WriteStatus Status;
        std::string Bytes;
    };
    const Case cases[] = {
        {"made read-only", 0644, 0444, WriteStatus::ReadOnly, "abcd"},
        {"made writable", 0444, 0644, WriteStatus::Written, "aZcd"},
    };
    for (const Case& c : cases) {
        OpenSave("abcd", c.Before);
        EXPECT_EQ(game->SaveReadOnly, c.Before == 0444) << c.Name;
        ASSERT_EQ(chmod("SAVE.DAT", c.After), 0);
        const SaveWrite write = WriteSaveBytes(*game, 1, "Z", 1);
        EXPECT_EQ(write.Status, c.Status) << c.Name;
        EXPECT_EQ(ReadHostFile("SAVE.DAT"), c.Bytes) << c.Name;
        EXPECT_EQ(game->SaveReadOnly, c.After == 0444) << c.Name;
    }
}
