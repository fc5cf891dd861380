// The module screen with undo and redo, and with a saved game file that
// another program writes while the screen shows it.
#include <cerrno>

#include "fs/HostIo.h"
#include "game/WatchFiles.h"
#include "module/ModuleScreen.h"
#include "support/ModuleTest.h"
#include "support/ToolsTest.h"

namespace {
class ModuleUndoTest : public ModuleTest {
protected:
    // Runs the module screen on the queued keys; true when it returned. The
    // open game, and so the journal of its saved game file, stays from one
    // run to the next.
    bool RunModuleScreen() {
        if (game->SaveFile.Handle >= 0) CloseFile(game->SaveFile); // left open by a run that ran out of keys
        return RunScreen([&] { ModuleScreen(*game, cluster); });
    }
    void Prepare() {
        WriteHostFile("SAVE.DAT", Bytes({100, 0, 7, 0}));
        WriteModule({Var("Gold", 0, SignedWord), Var("Hp", 2, UnsignedByte)});
    }
};
} // namespace

TEST_F(ModuleUndoTest, AltBackspaceTakesBackTwoValueChangesAndYMakesThemAgain) {
    Prepare();
    PushKey(KeyEnter);
    Type("500");
    PushScan(ScanDown);
    PushKey(KeyEnter);
    Type("9");
    PushScan(ScanAltBackspace);
    EXPECT_FALSE(RunModuleScreen());
    EXPECT_EQ(TextAt(3, 2, 25), "Gold                  500");
    EXPECT_EQ(TextAt(3, 3, 25), "Hp                    7  ");
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), Bytes({0xF4, 0x01, 7, 0}));
    EXPECT_EQ(TextAt(55, 16, 16), "Change undone at");
    EXPECT_EQ(TextAt(59, 17, 9), "OFFSET 2.");

    HeadlessReset();
    PushScan(ScanAltBackspace);
    EXPECT_FALSE(RunModuleScreen());
    EXPECT_EQ(TextAt(3, 2, 25), "Gold                  100");
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), Bytes({100, 0, 7, 0}));

    HeadlessReset();
    PushKey('z'); // nothing left to undo
    EXPECT_FALSE(RunModuleScreen());
    EXPECT_NE(RowText(12, 48, 78).find("SAVED GAME FILE to undo."), std::string::npos) << ScreenDump();

    HeadlessReset();
    Push({{'x', 0}, {'y', 0}, {'Y', 0}});
    EXPECT_FALSE(RunModuleScreen());
    EXPECT_EQ(TextAt(3, 2, 25), "Gold                  500");
    EXPECT_EQ(TextAt(3, 3, 25), "Hp                    9  ");
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), Bytes({0xF4, 0x01, 9, 0}));
    EXPECT_EQ(TextAt(55, 16, 16), "Change redone at");
}

// An undo the disk did not confirm is made, and said to be at risk.
TEST_F(ModuleUndoTest, AnUndoTheDiskDidNotConfirmIsToldAsSaved) {
    Prepare();
    PushKey(KeyEnter);
    Type("500");
    EXPECT_FALSE(RunModuleScreen());
    HeadlessReset();
    InjectFault(HostCall::Fsync, 1, EIO);
    PushScan(ScanAltBackspace);
    EXPECT_FALSE(RunModuleScreen());
    ResetFaults();
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), Bytes({100, 0, 7, 0}));
    EXPECT_NE(ScreenDump().find("It may not survive a power"), std::string::npos) << ScreenDump();
}

TEST_F(ModuleUndoTest, AnUndoOfBytesTheGameHasChangedSinceIsRefused) {
    Prepare();
    PushKey(KeyEnter);
    Type("500");
    PushNoKeyInTime([] { RewriteHostFile("SAVE.DAT", Bytes({0xF4, 0x02, 7, 0})); });
    PushKey('z');
    EXPECT_FALSE(RunModuleScreen());
    EXPECT_EQ(TextAt(48, 11, 31), "  Another program has changed  ") << ScreenDump();
    EXPECT_EQ(TextAt(48, 16, 31), "      Nothing was undone.      ");
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), Bytes({0xF4, 0x02, 7, 0}));
}

// The game saves while the list is shown: the new values appear without a
// key, with a notice until the next key; a file that then goes is said so.
TEST_F(ModuleUndoTest, ValuesWrittenByAnotherProgramAppearWithoutAKey) {
    Prepare();
    PushNoKeyInTime(); // nothing happened: nothing is said
    PushNoKeyInTime([] { RewriteHostFile("SAVE.DAT", Bytes({44, 1, 3})); });
    EXPECT_FALSE(RunModuleScreen());
    EXPECT_EQ(TextAt(3, 2, 25), "Gold                  300");
    EXPECT_EQ(TextAt(3, 3, 25), "Hp                    3  ");
    EXPECT_EQ(TextAt(50, 16, 27), "The SAVED GAME FILE changed") << ScreenDump();
    EXPECT_EQ(game->SaveFileSize, 3);

    HeadlessReset();
    PushNoKeyInTime([] { RewriteHostFile("SAVE.DAT", Bytes({44})); }); // Gold now reaches past the end
    PushNoKeyInTime([] { unlink("SAVE.DAT"); });
    EXPECT_FALSE(RunModuleScreen());
    EXPECT_EQ(TextAt(3, 2, 25), "Gold                     ");
    EXPECT_EQ(TextAt(50, 16, 27), "The SAVED GAME FILE is gone") << ScreenDump();
}

// Backups on, in the scratch directory: a backup that cannot be made stops
// the change and the box says why; a file too large for one is changed and
// that is said once, not at every change.
TEST_F(ModuleUndoTest, ABackupThatCannotBeMadeStopsTheChangeAndSaysWhy) {
    Prepare();
    game->Backups = {true, GetCurrentDir() + "\\BACKUPS"};
    WriteHostFile("BACKUPS", "a file where the folder should be");
    PushKey(KeyEnter);
    Type("500");
    EXPECT_FALSE(RunModuleScreen());
    EXPECT_EQ(TextAt(48, 11, 31), " The backup of the SAVED GAME  ") << ScreenDump();
    EXPECT_EQ(TextAt(48, 13, 31), "           BACKUPS:            ");
    EXPECT_NE(RowText(14, 48, 78).find_first_not_of(' '), std::string::npos) << "the reason";
    EXPECT_EQ(TextAt(48, 16, 31), "   Nothing was written. Try    ");
    EXPECT_EQ(TextAt(3, 2, 25), "Gold                  100");
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), Bytes({100, 0, 7, 0}));

    HeadlessReset();
    unlink("BACKUPS"); // the user made room: the same change now goes through
    Push({{'x', 0}, {KeyEnter, 0}});
    Type("500");
    EXPECT_FALSE(RunModuleScreen());
    EXPECT_EQ(TextAt(3, 2, 25), "Gold                  500");
    EXPECT_EQ(ReadHostFile("BACKUPS/SAVE/00000001.DAT"), Bytes({100, 0, 7, 0}));
}

TEST_F(ModuleUndoTest, AFileTooLargeForABackupIsSaidOnce) {
    Prepare();
    ASSERT_EQ(truncate("SAVE.DAT", LargestBackup + 1), 0); // sparse: no disk space taken
    game->Backups = {true, GetCurrentDir() + "\\BACKUPS"};
    PushKey(KeyEnter);
    Type("500");
    EXPECT_FALSE(RunModuleScreen());
    EXPECT_NE(RowText(12, 48, 78).find("than 64 MB: it was changed"), std::string::npos) << ScreenDump();

    HeadlessReset();
    Push({{'x', 0}, {KeyEnter, 0}});
    Type("600");
    EXPECT_FALSE(RunModuleScreen());
    EXPECT_EQ(TextAt(3, 2, 25), "Gold                  600");
    EXPECT_EQ(RowText(12, 48, 78).find("64 MB"), std::string::npos) << ScreenDump();
    EXPECT_FALSE(HostPathExists("BACKUPS"));
}

// An undo or redo shows what changed: the bar goes to the first variable
// whose bytes were put back; bytes no variable covers are named by their
// offsets in the help area until the next key.
TEST_F(ModuleUndoTest, UndoAndRedoMoveTheBarToTheVariablePutBack) {
    WriteHostFile("SAVE.DAT", Bytes({100, 0, 7, 0, 0, 0}));
    WriteModule({Var("Gold", 0, SignedWord), Var("Hp", 2, UnsignedByte)});
    PushKey(KeyEnter);
    Type("500");
    PushScan(ScanDown);
    PushKey('z');
    EXPECT_FALSE(RunModuleScreen());
    EXPECT_EQ(TextAt(3, 2, 25), "Gold                  100");
    EXPECT_EQ(AttrAt(3, 2), Attr(White, Blue)) << "the bar is on Gold";
    EXPECT_EQ(AttrAt(3, 3), Attr(LightGrey, Blue));
    EXPECT_EQ(TextAt(48, 17, 31), "        OFFSETS 0 to 1.        ") << ScreenDump();

    HeadlessReset();
    PushScan(ScanDown);
    PushKey('y');
    EXPECT_FALSE(RunModuleScreen());
    EXPECT_EQ(TextAt(3, 2, 25), "Gold                  500");
    EXPECT_EQ(AttrAt(3, 2), Attr(White, Blue)) << "the bar is on Gold again";

    // Bytes 4 and 5 belong to no variable: the bar stays, the offsets are said.
    HeadlessReset();
    PushScan(ScanDown);
    PushNoKeyInTime([this] {
        const uint8_t bytes[] = {9, 9};
        WriteSaveBytes(*game, 4, bytes, 2);
    });
    PushKey('z');
    EXPECT_FALSE(RunModuleScreen());
    EXPECT_EQ(AttrAt(3, 3), Attr(White, Blue)) << "the bar stays on Hp";
    EXPECT_EQ(TextAt(48, 16, 31), "       Change undone at        ") << ScreenDump();
    EXPECT_EQ(TextAt(48, 17, 31), "        OFFSETS 4 to 5.        ");
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), Bytes({0xF4, 0x01, 7, 0, 0, 0}));
}
