// The tools screen with undo and redo of altered bytes, a saved game file
// that may only be viewed, and one that another program changes while the
// bytes are shown.
#include <cerrno>

#include "fs/HostIo.h"
#include "support/ToolsTest.h"

namespace {
class ToolsUndoTest : public ToolsTest {};
} // namespace

TEST_F(ToolsUndoTest, ZTakesBackAnAlteredByteAndTheCursorGoesToIt) {
    OpenSave(40);
    AddVariable("Word", 4, UnsignedWord); // 4 + 5 x 256
    tools->View.CursorOffset = 5;
    PushKey('A');
    Type("200");
    Push({Scan(ScanHome), {'z', 0}});
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_EQ(SaveBytes()[5], 5);
    EXPECT_EQ(table->ValueTexts[0].Str(), "1284");
    EXPECT_TRUE(Shows(34, 1, "OFFSET=5 "));

    HeadlessReset();
    Push({Scan(ScanHome), {'y', 0}});
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_EQ(SaveBytes()[5], 200);
    EXPECT_EQ(table->ValueTexts[0].Str(), std::to_string(4 + 200 * 256));
    EXPECT_TRUE(Shows(34, 1, "OFFSET=5 "));

    HeadlessReset();
    Push({Scan(ScanAltBackspace), Scan(ScanAltBackspace)});
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_EQ(SaveBytes()[5], 5);
    EXPECT_TRUE(Shows(15, 21, "There is no change of the SAVED GAME FILE to undo.")) << ScreenDump();
}

// An undo the disk did not confirm is made, and said to be at risk.
TEST_F(ToolsUndoTest, AnUndoTheDiskDidNotConfirmIsToldAsSaved) {
    OpenSave(40);
    tools->View.CursorOffset = 5;
    PushKey('A');
    Type("200");
    EXPECT_TRUE(ToolsStillRunning());
    HeadlessReset();
    InjectFault(HostCall::Fsync, 1, EIO);
    PushKey('z');
    EXPECT_TRUE(ToolsStillRunning());
    ResetFaults();
    EXPECT_EQ(SaveBytes()[5], 5);
    EXPECT_NE(ScreenDump().find("It may not survive a power failure."), std::string::npos) << ScreenDump();
}

TEST_F(ToolsUndoTest, AFileForViewingOnlyRefusesAlterAtOnce) {
    WriteHostFile("SAVE.DAT", std::string(40, 'x'), 0444);
    OpenSaveFile();
    PushKey('a');
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_TRUE(Shows(8, 21, "The SAVED GAME FILE is read-only: it can be viewed, not changed.")) << ScreenDump();
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), std::string(40, 'x'));
}

// The game saves a shorter file while the bytes are shown: FILESIZE and the
// cursor follow at once, and a notice stays until the next key.
TEST_F(ToolsUndoTest, ABytesChangedOnDiskAppearWithoutAKey) {
    OpenSave(40);
    tools->View.CursorOffset = 30;
    PushNoKeyInTime([] { RewriteHostFile("SAVE.DAT", std::string(20, 'n')); });
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_TRUE(Shows(52, 1, "FILESIZE=20 ")) << ScreenDump();
    EXPECT_TRUE(Shows(34, 1, "OFFSET=19 "));
    EXPECT_TRUE(Shows(13, 22, "The SAVED GAME FILE changed on disk: it was read again."));
    EXPECT_TRUE(Shows(13, 2, "110 110 110"));

    HeadlessReset();
    PushNoKeyInTime([] { RewriteHostFile("SAVE.DAT", std::string(20, 'm')); });
    PushKey('x'); // any key: the help comes back
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_TRUE(Shows(29, 19, "\xB5 Tools Help Window \xC6"));
    EXPECT_TRUE(Shows(3, 21, "F)ind"));
    EXPECT_TRUE(Shows(13, 2, "109 109 109"));
}

// The split's second file, written by another program: its bytes are read
// again, FILESIZE follows the smaller file, and the notice names it.
TEST_F(ToolsUndoTest, TheSecondFileOfTheSplitIsReadAgainWhenItChanges) {
    SplitOn(FileBytes(40, 1), FileBytes(40, 2));
    tools->View.CursorOffset = 30;
    PushNoKeyInTime([] { RewriteHostFile("SECOND.DAT", std::string(20, 'n')); });
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_TRUE(Shows(52, 1, "FILESIZE=20 ")) << ScreenDump();
    EXPECT_TRUE(Shows(34, 1, "OFFSET=19 "));
    EXPECT_NE(RowText(22).find("The second file changed on disk: it was read again."), std::string::npos);
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), std::string(40, '\1'));
}

// Backups on: a backup that cannot be made leaves the byte as it was, and
// the box says why.
TEST_F(ToolsUndoTest, ABackupThatCannotBeMadeLeavesTheByte) {
    OpenSave(40);
    game->Backups = {true, GetCurrentDir() + "\\BACKUPS"};
    WriteHostFile("BACKUPS", "a file where the folder should be");
    tools->View.CursorOffset = 5;
    PushKey('A');
    Type("200");
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_NE(RowText(21).find("The backup of the SAVED GAME FILE cannot be saved in BACKUPS:"), std::string::npos)
        << ScreenDump();
    EXPECT_NE(RowText(22).find("Path not found.  Nothing was written."), std::string::npos);
    EXPECT_EQ(SaveBytes()[5], 5);
    EXPECT_EQ(UndoSaveWrite(*game).Status, WriteStatus::NothingToUndo);
}

// A saved game file for viewing only is split and compared like any other:
// only its changes are refused.
TEST_F(ToolsUndoTest, AFileForViewingOnlyIsSplitAndCompared) {
    WriteHostFile("SAVE.DAT", std::string(40, 'x'), 0444);
    OpenSaveFile();
    std::string second(40, 'x');
    second[7] = 'y';
    WriteHostFile("SECOND.DAT", second);
    game->SecondFileName = GetCurrentDir() + "\\SECOND.DAT";
    SplitTheView();
    ASSERT_TRUE(ReopenSecondFile(*tools));
    PushKey('c');
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_TRUE(Shows(34, 1, "OFFSET=7 ")) << ScreenDump();
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), std::string(40, 'x'));
}
