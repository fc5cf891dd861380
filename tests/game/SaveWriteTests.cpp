// The one write path into the saved game file, on real files: undo and redo
// in order, their refusal when another program changed the bytes, a file
// opened for viewing only, a file replaced, deleted or cut short by another
// program, and what the watch notices of such changes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "fs/HostIo.h"
#include "game/OpenGame.h"
#include "game/WatchFiles.h"
#include "support/ModuleTest.h"

namespace {
class SaveWriteTest : public ModuleTest {
protected:
    void Open(const std::string& bytes, mode_t mode = 0644) {
        WriteHostFile("SAVE.DAT", bytes, mode);
        OpenSaveFile();
    }
    SaveWrite Write(int64_t offset, std::string_view bytes) {
        return WriteSaveBytes(*game, offset, bytes.data(), static_cast<int64_t>(bytes.size()));
    }
    // What the open file holds now, as the program reads it.
    std::string OpenBytes() {
        std::string bytes(static_cast<size_t>(FileSizeInBytes(game->SaveFile)), '\0');
        ReadBytesAt(game->SaveFile, 0, bytes.data(), std::ssize(bytes));
        return bytes;
    }
};

// Another program writing into the file at once, as a running game does.
void WriteInPlace(int64_t offset, std::string_view bytes) {
    int fd = open("SAVE.DAT", O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(pwrite(fd, bytes.data(), bytes.size(), offset), static_cast<ssize_t>(bytes.size()));
    // A modification time of its own: two writes within one clock tick could share one.
    const timespec times[2] = {{0, UTIME_OMIT}, {1'000'000'000, 0}};
    ASSERT_EQ(futimens(fd, times), 0);
    close(fd);
}

// A game that saves by writing a new copy and renaming it over the old one.
void ReplaceByRename(const std::string& bytes) {
    WriteHostFile("NEW.TMP", bytes);
    ASSERT_EQ(rename("NEW.TMP", "SAVE.DAT"), 0);
}

const char* Name(WriteStatus status) {
    switch (status) {
    case WriteStatus::Written: return "written";
    case WriteStatus::ReadOnly: return "read-only";
    case WriteStatus::FileChanged: return "file changed";
    case WriteStatus::FileGone: return "file gone";
    case WriteStatus::BackupFailed: return "backup failed";
    case WriteStatus::NothingToUndo: return "nothing to undo";
    case WriteStatus::NothingToRedo: return "nothing to redo";
    case WriteStatus::BytesDifferOnUndo: return "bytes differ";
    case WriteStatus::BytesDifferOnRedo: return "bytes differ";
    case WriteStatus::FileBeingWritten: return "being written";
    case WriteStatus::WriteFailed: return "write failed";
    }
    return "?";
}
} // namespace

// The second write straddles the first: each undo puts back exactly what
// its write found, so the file goes back through every state it had.
TEST_F(SaveWriteTest, UndoAndRedoWalkBackAndForthThroughOverlappingWrites) {
    Open("0123456789");
    EXPECT_STREQ(Name(Write(2, "AB").Status), "written");
    EXPECT_STREQ(Name(Write(3, "XYZ").Status), "written");
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), "01AXYZ6789");

    struct Step {
        bool Undo;
        const char* Status;
        const char* File;
        int64_t Offset;
    };
    const Step steps[] = {
        {true, "written", "01AB456789", 3},   {true, "written", "0123456789", 2},
        {true, "nothing to undo", "0123456789", 0}, {false, "written", "01AB456789", 2},
        {false, "written", "01AXYZ6789", 3},  {false, "nothing to redo", "01AXYZ6789", 0},
        {true, "written", "01AB456789", 3},
    };
    for (const Step& step : steps) {
        const SaveWrite w = step.Undo ? UndoSaveWrite(*game) : RedoSaveWrite(*game);
        EXPECT_STREQ(Name(w.Status), step.Status);
        EXPECT_EQ(ReadHostFile("SAVE.DAT"), step.File);
        if (w.Status == WriteStatus::Written) {
            EXPECT_EQ(w.Offset, step.Offset);
        }
    }
    // A new write after an undo: what was undone cannot come back.
    EXPECT_STREQ(Name(Write(9, "!").Status), "written");
    EXPECT_STREQ(Name(RedoSaveWrite(*game).Status), "nothing to redo");
    // Bytes the file already holds are no change to undo.
    EXPECT_STREQ(Name(Write(0, "01").Status), "written");
    EXPECT_EQ(UndoSaveWrite(*game).Offset, 9);
}

TEST_F(SaveWriteTest, UndoAndRedoAreRefusedWhileAnotherProgramHoldsOtherBytesThere) {
    Open("0123456789");
    Write(2, "AB");
    WriteInPlace(3, "q"); // the game wrote over half of the change
    EXPECT_STREQ(Name(UndoSaveWrite(*game).Status), "bytes differ");
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), "01Aq456789") << "nothing was undone";
    WriteInPlace(3, "B"); // and back
    EXPECT_STREQ(Name(UndoSaveWrite(*game).Status), "written");
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), "0123456789");

    WriteInPlace(2, "z");
    EXPECT_STREQ(Name(RedoSaveWrite(*game).Status), "bytes differ");
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), "01z3456789") << "nothing was redone";
}

// Read-only by its permission bits, for root as well: viewed, never written.
TEST_F(SaveWriteTest, AFileThatMayNotBeWrittenOpensForViewingAndRefusesEveryChange) {
    Open("0123456789", 0444);
    EXPECT_TRUE(game->SaveReadOnly);
    EXPECT_EQ(OpenBytes(), "0123456789");
    EXPECT_STREQ(Name(Write(2, "AB").Status), "read-only");
    EXPECT_STREQ(Name(UndoSaveWrite(*game).Status), "read-only");
    EXPECT_STREQ(Name(RedoSaveWrite(*game).Status), "read-only");
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), "0123456789");
}

// A change must never go into the orphaned old file: the new one is opened
// instead, and the next write goes there.
TEST_F(SaveWriteTest, AFileReplacedByAnotherProgramIsOpenedAgainAndNothingWrittenToTheOldOne) {
    Open("0123456789");
    ReplaceByRename("abcdefghijklmnop");
    const SaveWrite w = Write(2, "AB");
    EXPECT_STREQ(Name(w.Status), "file changed");
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), "abcdefghijklmnop");
    EXPECT_EQ(OpenBytes(), "abcdefghijklmnop") << "the new file is the open one";
    EXPECT_EQ(game->SaveFileSize, 16);
    EXPECT_STREQ(Name(Write(2, "AB").Status), "written");
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), "abABefghijklmnop");
}

TEST_F(SaveWriteTest, AFileDeletedOrCutShortRefusesTheWrite) {
    Open("0123456789");
    ASSERT_EQ(truncate("SAVE.DAT", 4), 0);
    EXPECT_STREQ(Name(Write(6, "AB").Status), "file changed");
    EXPECT_EQ(game->SaveFileSize, 4);
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), "0123");

    ASSERT_EQ(unlink("SAVE.DAT"), 0);
    EXPECT_STREQ(Name(Write(0, "AB").Status), "file gone");
    EXPECT_FALSE(HostPathExists("SAVE.DAT"));
}

// The watch: a write in place, a copy renamed over the file, the file gone
// (said once) and back; and the split's second file.
TEST_F(SaveWriteTest, TheWatchNoticesWritesReplacementsAndDeletions) {
    Open("0123456789");
    auto check = [&] {
        const DiskChange c = CheckGameFilesOnDisk(*game);
        return std::string(c.Save ? "save " : "") + (c.SaveGone ? "gone " : "") + (c.Second ? "second " : "");
    };
    EXPECT_EQ(check(), "");
    Write(0, "A"); // its own write is no change from outside
    EXPECT_EQ(check(), "");
    WriteInPlace(9, "!");
    EXPECT_EQ(check(), "save ");
    EXPECT_EQ(check(), "") << "told once";

    ReplaceByRename("abcdefghijklmnopqrst");
    EXPECT_EQ(check(), "save ");
    EXPECT_EQ(OpenBytes(), "abcdefghijklmnopqrst");
    EXPECT_EQ(game->SaveFileSize, 20);

    ASSERT_EQ(unlink("SAVE.DAT"), 0);
    EXPECT_EQ(check(), "gone ");
    EXPECT_EQ(check(), "");
    WriteHostFile("SAVE.DAT", "back");
    EXPECT_EQ(check(), "save ");
    EXPECT_EQ(game->SaveFileSize, 4);

    WriteHostFile("OTHER.DAT", "0123456789");
    AssignFile(game->SecondFile, GetCurrentDir() + "\\OTHER.DAT");
    ASSERT_EQ(TryOpenFileForReading(game->SecondFile, 1), DosOk);
    game->SplitScreen = true;
    EXPECT_EQ(check(), "");
    WriteHostFile("OTHER.DAT", "01");
    EXPECT_EQ(check(), "second ");
    EXPECT_EQ(game->SaveFileSize, 2) << "the smaller of the two";
}

// The run keeps a file's journal when its game is closed and opened again.
TEST_F(SaveWriteTest, TheJournalOutlastsTheVisitOfItsGame) {
    Open("0123456789");
    RunHistories run;
    LendHistory(run, *game);
    Write(0, "AB");
    TakeBackHistory(run, *game);
    CloseGameFiles(*game);

    OpenGame again(game->Game);
    LendHistory(run, again);
    ASSERT_EQ(::OpenSaveFile(again), DosOk);
    EXPECT_STREQ(Name(UndoSaveWrite(again).Status), "written");
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), "0123456789");
    CloseGameFiles(again);
}

// The save's name comes to lead to something that cannot be opened: the old
// file stays open and shown, the name counts as gone (said once), and every
// change is refused until a file stands there again.
TEST_F(SaveWriteTest, ANameThatLeadsToNothingOpenableCountsAsGoneAndKeepsTheOldBytes) {
    const struct {
        const char* What;
        void (*Make)();
    } cases[] = {
        {"a directory", [] { ASSERT_EQ(mkdir("SAVE.DAT", 0755), 0); }},
        {"a FIFO", [] { ASSERT_EQ(mkfifo("SAVE.DAT", 0644), 0); }},
        {"a file nobody may read", [] { WriteHostFile("SAVE.DAT", "unreadable", 0000); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        if (c.What == cases[2].What && geteuid() == 0) continue; // root reads every file
        Open("0123456789");
        ASSERT_EQ(unlink("SAVE.DAT"), 0);
        c.Make();
        const DiskChange change = CheckGameFilesOnDisk(*game);
        EXPECT_TRUE(change.SaveGone);
        EXPECT_FALSE(change.Save);
        EXPECT_FALSE(CheckGameFilesOnDisk(*game).SaveGone) << "told once";
        ASSERT_GE(game->SaveFile.Handle, 0) << "the old file stays open";
        EXPECT_EQ(OpenBytes(), "0123456789");
        EXPECT_STREQ(Name(Write(0, "AB").Status), "file gone");
        ASSERT_GE(game->SaveFile.Handle, 0);
        EXPECT_EQ(OpenBytes(), "0123456789") << "nothing written into the old file";
        std::filesystem::remove_all("SAVE.DAT");
        CloseGameFiles(*game);
    }
}

// The save's name cannot be looked at before a write: only a name that
// leads nowhere is a file gone; any other failure is told with its reason,
// and nothing is written.
TEST_F(SaveWriteTest, ANameThatCannotBeLookedAtIsToldWithItsReason) {
    const struct {
        int err;
        WriteStatus status;
        const char* reason;
    } cases[] = {
        {ENOENT, WriteStatus::FileGone, "no longer in its folder"},
        {EACCES, WriteStatus::WriteFailed, "denied"},
        {EIO, WriteStatus::WriteFailed, "cannot be written"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        Open("0123456789");
        InjectFault(HostCall::StatName, 1, c.err);
        const SaveWrite w = Write(0, "AB");
        ResetFaults();
        EXPECT_EQ(w.Status, c.status);
        EXPECT_NE(WriteSentences(w, WriteTeller::ModuleScreen).find(c.reason), std::string::npos)
            << WriteSentences(w, WriteTeller::ModuleScreen);
        EXPECT_EQ(ReadHostFile("SAVE.DAT"), "0123456789");
        CloseGameFiles(*game);
    }
}

// Each change reaches the disk before the user is told it is written: one
// flush a change, whatever its length; a flush the disk refuses is said.
TEST_F(SaveWriteTest, EachChangeIsFlushedOnceAndAFailedFlushIsTold) {
    Open("0123456789");
    InjectFault(HostCall::Fsync, 1000, EIO); // counts the flushes, fails none
    EXPECT_STREQ(Name(Write(2, "ABCD").Status), "written");
    EXPECT_EQ(Faults.Counted, 1);
    EXPECT_STREQ(Name(UndoSaveWrite(*game).Status), "written");
    EXPECT_EQ(Faults.Counted, 2);

    InjectFault(HostCall::Fsync, 1, EIO);
    const SaveWrite w = Write(0, "Z");
    ResetFaults();
    EXPECT_STREQ(Name(w.Status), "written") << "the bytes are in the file";
    EXPECT_TRUE(w.NotFlushed);
    EXPECT_EQ(w.DosError, ErrDiskWrite);
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), "Z123456789");
    EXPECT_NE(WriteSentences(w, WriteTeller::ToolsScreen).find("may not survive a power failure"), std::string::npos);
}
