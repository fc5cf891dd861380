// How a change of the saved game file ended, told in the module screen's
// box and in the tools screen's band: every status in both.
#include <string>
#include <vector>

#include "fs/FileSystem.h"
#include "game/WriteStatus.h"
#include "module/ModuleErrorBox.h"
#include "support/ScreenTest.h"
#include "tools/ShowToolError.h"
#include "ui/Console.h"

namespace {
// The write that ends in this status; Written is the one made without a
// backup, the only one that says anything.
SaveWrite WriteEndingIn(int status) {
    // Every status is paired with the same path-not-found error and the too-large-for-backup flag,
    // so the rows that quote the error read "Path not found." and Written is the case that
    // explains the 64 MB limit.
    return {.Status = WriteStatus(status), .DosError = ErrPathNotFound, .TooLargeForBackup = true};
}

// Where a box draws: its frame, its text rows and the row of its hint.
struct BoxPlace {
    // Shown in the trace message, so a failure names the box it came from.
    const char* Name;
    void (*Show)(const SaveWrite&);
    // Left and Right are the frame's side columns and Top its top row; HintRow lies inside the
    // sides, above the bottom edge.
    int Left, Right, Top, HintRow;
};

// The text of the box inside its frame from the row under the top to above
// its hint, one line a row with the blanks at either end taken off; rows
// after the last line of text are left out.
std::vector<std::string> TextRows(const BoxPlace& box) {
    std::vector<std::string> rows;
    for (int y = box.Top + 1; y < box.HintRow; ++y) {
        // Left + 1 to Right - 1 skips both frame columns, so only the text between them is read.
        const std::string row = RowText(y, box.Left + 1, box.Right - 1);
        const size_t first = row.find_first_not_of(' ');
        // A row of blanks becomes ""; otherwise both ends are trimmed, for example "  abc  " gives
        // first 2 and last 4, so substr(2, 3) is "abc".
        rows.push_back(first == std::string::npos ? "" : row.substr(first, row.find_last_not_of(' ') - first + 1));
    }
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows;
}
} // namespace

class WriteBoxesTest : public ScreenTest {};

TEST_F(WriteBoxesTest, EveryStatusIsToldInsideBothBoxesAndWaitsForOneKey) {
    // A spare row moves the module box's bottom up by one, from ScreenRows to ScreenRows - 1; the
    // tools band stays on rows 19 to 24 either way.
    for (int spare : {0, ScreenRows}) {
        const int moduleBottom = spare ? ScreenRows - 1 : ScreenRows;
        const BoxPlace boxes[] = {
            {"module", ModuleWriteBox, 47, 79, 9, moduleBottom - 1},
            {"tools", ShowWriteInBand, 1, 79, 19, 24},
        };
        for (const BoxPlace& box : boxes) {
            // Statuses are walked as the integers 0 to WriteStatusCount - 1.
            for (int status = 0; status < WriteStatusCount; ++status) {
                SCOPED_TRACE(std::string(box.Name) + " box, status " + std::to_string(status) + ", spare row " +
                             std::to_string(spare));
                // Both resets clear the screen and the queued input, so no earlier draw or key
                // leaks into this one.
                ConsoleReset();
                HeadlessReset();
                SetSpareRow(spare);
                // With no key queued, a false result means the box is still waiting for input.
                ASSERT_FALSE(RunScreen([&] { box.Show(WriteEndingIn(status)); })) << "it waits to be read";
                EXPECT_EQ(TextAt(box.Left, box.Top, 1), "\xC9");
                // The sides are checked down to the hint row, so a line wider than the box would
                // show up as a missing frame byte.
                for (int y = box.Top + 1; y <= box.HintRow; ++y) {
                    EXPECT_EQ(TextAt(box.Left, y, 1), "\xBA") << "the text overran the frame on row " << y;
                    EXPECT_EQ(TextAt(box.Right, y, 1), "\xBA") << "the text overran the frame on row " << y;
                }
                EXPECT_NE(RowText(box.HintRow, box.Left, box.Right).find("Hit any key to continue."),
                          std::string::npos)
                    << ScreenDump();
                const std::vector<std::string> rows = TextRows(box);
                // At least a blank row and one text row are needed before rows[0] and rows[1] are
                // read.
                ASSERT_GE(rows.size(), 2u) << ScreenDump();
                EXPECT_EQ(rows[0], "") << "a blank row under the frame";
                EXPECT_NE(rows[1], "") << "the text starts on the row below it";

                // In the second run Esc answers the box; since exactly one key is left afterwards,
                // the box read only one key.
                HeadlessReset();
                PushKey(KeyEsc);
                PushKey('x'); // must stay unread
                ASSERT_TRUE(RunScreen([&] { box.Show(WriteEndingIn(status)); }));
                EXPECT_EQ(QueuedKeys(), 1);
            }
        }
    }
}

// A default SaveWrite must neither draw nor wait: 'x' stays queued, and rows 11 and 21, where each
// box's text would begin, stay blank.
TEST_F(WriteBoxesTest, AWriteMadeWithItsBackupSaysNothing) {
    for (void (*show)(const SaveWrite&) : {ModuleWriteBox, ShowWriteInBand}) {
        ConsoleReset();
        HeadlessReset();
        PushKey('x'); // must stay unread
        ASSERT_TRUE(RunScreen([&] { show(SaveWrite{}); }));
        EXPECT_EQ(QueuedKeys(), 1);
        EXPECT_EQ(RowText(21), std::string(80, ' '));
        EXPECT_EQ(RowText(11), std::string(80, ' '));
    }
}

// Each box's rows, as the user reads them: the module box's from row 11 on
// (an empty one blank), the band's from row 21 on; each row centred.
TEST_F(WriteBoxesTest, EachBoxBreaksTheSentencesIntoItsOwnRows) {
    using Rows = std::vector<std::string>;
    // Module rows are compared over columns 48 to 78 (31 wide) from row 11 on; tools rows over
    // columns 2 to 78 (77 wide) from row 21 on.
    struct Case {
        WriteStatus status;
        Rows module;
        Rows tools;
    };
    const Case cases[] = {
        {WriteStatus::Written,
         {"The SAVED GAME FILE is larger", "than 64 MB: it was changed", "without a backup."},
         {"The SAVED GAME FILE is larger than 64 MB: it was changed without a backup."}},
        {WriteStatus::ReadOnly,
         {"The SAVED GAME FILE is", "read-only: its values can be", "viewed, not changed.", "", "",
          "Nothing was written.", "Make the file writable to", "change it."},
         {"The SAVED GAME FILE is read-only: it can be viewed, not changed.", "Nothing was written.",
          "Make the file writable to change it."}},
        {WriteStatus::FileChanged,
         {"Another program replaced the", "SAVED GAME FILE or cut it", "short. Its values were read",
          "again; nothing was written.", "", "", "Check the value and enter", "it again."},
         {"Another program replaced or shortened the SAVED GAME FILE; it was read again.",
          "Nothing was written: check the byte and alter it again."}},
        {WriteStatus::FileGone,
         {"The SAVED GAME FILE is no", "longer in its folder.", "", "", "", "Nothing was written."},
         {"The SAVED GAME FILE is no longer in its folder.", "Nothing was written."}},
        {WriteStatus::BackupFailed,
         {"The backup of the SAVED GAME", "FILE cannot be saved in", "BACKUPS:", "Path not found.", "",
          "Nothing was written. Try", "again, or start Tessaly", "with --no-backup."},
         {"The backup of the SAVED GAME FILE cannot be saved in BACKUPS:", "Path not found.  Nothing was written.",
          "Try again, or start Tessaly with --no-backup."}},
        {WriteStatus::NothingToUndo,
         {"There is no change of the", "SAVED GAME FILE to undo."},
         {"There is no change of the SAVED GAME FILE to undo."}},
        {WriteStatus::NothingToRedo, {"There is no undone change", "to redo."}, {"There is no undone change to redo."}},
        {WriteStatus::BytesDifferOnUndo,
         {"Another program has changed", "the bytes of this change in", "the SAVED GAME FILE.", "", "",
          "Nothing was undone."},
         {"Another program has changed the bytes of this change in the SAVED GAME FILE.", "Nothing was undone."}},
        {WriteStatus::BytesDifferOnRedo,
         {"Another program has changed", "the bytes of this change in", "the SAVED GAME FILE.", "", "",
          "Nothing was redone."},
         {"Another program has changed the bytes of this change in the SAVED GAME FILE.", "Nothing was redone."}},
        {WriteStatus::FileBeingWritten,
         {"Another program is writing", "the SAVED GAME FILE: try", "again.", "", "", "", "Nothing was written."},
         {"Another program is writing the SAVED GAME FILE: try again.", "Nothing was written."}},
        {WriteStatus::WriteFailed,
         {"The SAVED GAME FILE cannot be", "written:", "Path not found.", "", "Check the value before you go", "on."},
         {"The SAVED GAME FILE cannot be written:", "Path not found.  Check the bytes before you go on."}},
    };
    // Centred between the frame's sides, the odd blank on the right.
    const auto centred = [](const std::string& text, int inside) {
        // Integer division puts the odd blank on the right; for example, "to redo." (8 wide) in 31
        // gets 11 blanks on the left and 12 on the right.
        const size_t left = (inside - text.size()) / 2;
        return std::string(left, ' ') + text + std::string(inside - text.size() - left, ' ');
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("status " + std::to_string(int(c.status)));
        const SaveWrite write = WriteEndingIn(int(c.status));
        ConsoleReset();
        HeadlessReset();
        ASSERT_FALSE(RunScreen([&] { ModuleWriteBox(write); }));
        for (size_t i = 0; i < c.module.size(); ++i)
            EXPECT_EQ(RowText(11 + int(i), 48, 78), centred(c.module[i], 31)) << ScreenDump();
        // The row after the last expected line must be blank, so the box holds no extra text.
        EXPECT_EQ(RowText(11 + int(c.module.size()), 48, 78), std::string(31, ' '));

        ConsoleReset();
        HeadlessReset();
        ASSERT_FALSE(RunScreen([&] { ShowWriteInBand(write); }));
        for (size_t i = 0; i < c.tools.size(); ++i)
            EXPECT_EQ(RowText(21 + int(i), 2, 78), centred(c.tools[i], 77)) << ScreenDump();
        // The band has at most three text rows, 21 to 23, with the hint on 24, so the blank row
        // after the text is checked only when fewer than three are used.
        if (c.tools.size() < 3) {
            EXPECT_EQ(RowText(21 + int(c.tools.size()), 2, 78), std::string(77, ' '));
        }
    }
}

// A change the disk did not confirm is saved: the boxes say so, and what it risks.
TEST_F(WriteBoxesTest, AWriteTheDiskDidNotConfirmIsToldAsSaved) {
    // Written without TooLargeForBackup, but NotFlushed with a disk-write error, which is the
    // unconfirmed-save case.
    const SaveWrite write{.Status = WriteStatus::Written, .DosError = ErrDiskWrite, .NotFlushed = true};
    ConsoleReset();
    HeadlessReset();
    ASSERT_FALSE(RunScreen([&] { ModuleWriteBox(write); }));
    // The module box is captured before the next ConsoleReset clears the screen.
    const std::string module = ScreenDump();
    ConsoleReset();
    HeadlessReset();
    ASSERT_FALSE(RunScreen([&] { ShowWriteInBand(write); }));
    EXPECT_EQ(RowText(21, 2, 78), "            The change is saved, but the disk did not confirm it:            ");
    EXPECT_EQ(RowText(22, 2, 78), "           Disk write error.  It may not survive a power failure.            ");
    // The module box wraps these sentences differently, so only fragments that stay whole on one
    // row are searched for.
    for (const char* words : {"The change is saved, but the", "It may not survive a power", "failure."})
        EXPECT_NE(module.find(words), std::string::npos) << module;
}
