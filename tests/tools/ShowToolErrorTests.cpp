// The tools' message box: every message in the red box, each waiting for
// one key.
#include "tools/ShowToolError.h"

#include <string>

#include "fs/FileSystem.h"
#include "support/ToolsTest.h"

class ShowToolErrorTest : public ToolsTest {};

TEST_F(ShowToolErrorTest, EachMessageInTheRedBoxWaitsForOneKey) {
    // These values feed the message texts: a size of 335 gives a last offset of 334, and 1000
    // variables appear in the too-many message.
    game->SaveFileSize = 335;
    table->VariableCount = 1000;
    const struct {
        ToolError code;
        int x21;
        const char* row21;
        int x22;
        const char* row22;
        bool blinking;
    } cases[] = {
        {ToolError::SameAsPrimary, 20, "Second file may not be the same file as the", 23,
         "primary file.  Operation aborted.", false},
        {ToolError::NoMoreDifferences, 23, "No more DIFFERENCES were found...", 0, "", true},
        {ToolError::InvalidValue, 21, "INVALID VALUE or VALUE OUT OF RANGE.", 30,
         "Operation aborted.", false},
        {ToolError::PastEndOfFile, 12, "Variables extend beyond end of SAVEFILE.  No part of any",
         10, "variable may extend past OFFSET 334.  Operation aborted", false},
        {ToolError::TooManyVariables, 12, "Too many variables.  There may be up to 1000 variables.",
         13, "There are already 1000 variables.  Operation aborted.", false},
        {ToolError::NoMoreMatches, 25, "No more MATCHES were found...", 0, "", true},
        {ToolError::OffsetNotHigher, 12, "INVALID OFFSET.  The offset of the SECOND file must be",
         9, "higher than the offset of the FIRST file.  Operation aborted.", false},
    };
    for (const auto& c : cases) {
        HeadlessReset();
        ConsoleReset();
        PushKey(KeyEsc);
        // Only Esc may be read, so exactly one key must be left in the queue.
        PushKey('x'); // must stay unread
        ASSERT_TRUE(RunScreen([&] { ShowToolError(c.code, *tools); }));
        EXPECT_EQ(QueuedKeys(), 1) << int(c.code);
        EXPECT_EQ(TextAt(1, 19, 1), "\xC9") << "the frame stays";
        EXPECT_EQ(AttrAt(1, 19), Attr(LightGrey, Red));
        // After the key, rows 21 to 22 inside the frame are blanked, and the background bits of
        // the text attribute are back to black.
        EXPECT_EQ(RowText(21, 2, 78), std::string(77, ' ')) << "the inside is cleared afterwards";
        EXPECT_EQ(AttrAt(40, 21), Attr(LightGrey, Red));
        EXPECT_EQ(GetTextAttr() & 0x70, Black << 4);

        // Without a key the box stays up, to be read.
        HeadlessReset();
        ConsoleReset();
        // With no key queued, the screen does not finish, so the box can be checked while it is
        // still up.
        EXPECT_FALSE(RunScreen([&] { ShowToolError(c.code, *tools); }));
        EXPECT_EQ(RowText(19, 35, 43), "\xB5 Error \xC6");
        EXPECT_TRUE(Shows(c.x21, 21, c.row21));
        if (c.x22) {
            EXPECT_TRUE(Shows(c.x22, 22, c.row22));
        }
        // Only the two no-more messages blink.
        EXPECT_EQ(AttrAt(c.x21, 21), Attr(c.blinking ? LightGrey + Blinking : LightGrey, Red))
            << int(c.code);
        EXPECT_EQ(TextAt(27, 24, 24), "Hit any key to continue.");
    }
}

// A module that could not be saved is kept in memory; one the disk did not
// confirm is saved, and the box says so rather than that it was not.
TEST_F(ShowToolErrorTest, AModuleSaveSaysWhetherTheFileIsSaved) {
    const struct {
        int dosError;
        const char* row21;
        const char* row22;
    } cases[] = {
        {ErrDiskWrite, "The MODULE FILE cannot be saved in this directory:", "Disk write error."},
        {ErrNotFlushed, "The MODULE FILE is saved, but the disk did not confirm it.",
         "It may not survive a power failure."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dosError);
        HeadlessReset();
        ConsoleReset();
        // The extra error code picks the second row, and for ErrNotFlushed it also picks a first
        // row that says the file is saved.
        EXPECT_FALSE(RunScreen([&] { ShowToolError(ToolError::ModuleNotSaved, *tools, c.dosError); }));
        EXPECT_NE(RowText(21, 2, 78).find(c.row21), std::string::npos) << RowText(21, 2, 78);
        EXPECT_NE(RowText(22, 2, 78).find(c.row22), std::string::npos) << RowText(22, 2, 78);
    }
}
