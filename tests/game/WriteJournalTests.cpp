// The journal alone: which entry each undo and redo takes, and what a new
// write does to the undone ones.
#include <gtest/gtest.h>

#include <string>

#include "game/WriteJournal.h"

namespace {
std::string Show(const JournalEntry* entry) {
    return entry ? std::to_string(entry->Offset) + ":" + entry->Old + ">" + entry->New : "none";
}
} // namespace

TEST(WriteJournal, UndoGoesBackwardsRedoForwardsAndANewWriteDropsWhatWasUndone) {
    WriteJournal journal;
    EXPECT_EQ(Show(NextUndo(journal)), "none");
    EXPECT_EQ(Show(NextRedo(journal)), "none");
    RecordWrite(journal, 0, "a", "b");
    RecordWrite(journal, 4, "cd", "ef");
    RecordWrite(journal, 8, "g", "h");
    EXPECT_EQ(Show(NextUndo(journal)), "8:g>h");
    EXPECT_EQ(Show(NextRedo(journal)), "none");

    MarkUndone(journal);
    EXPECT_EQ(Show(NextUndo(journal)), "4:cd>ef");
    EXPECT_EQ(Show(NextRedo(journal)), "8:g>h");
    MarkUndone(journal);
    MarkUndone(journal);
    MarkUndone(journal); // nothing left: stays at the start
    EXPECT_EQ(Show(NextUndo(journal)), "none");
    EXPECT_EQ(Show(NextRedo(journal)), "0:a>b");
    MarkRedone(journal);
    EXPECT_EQ(Show(NextRedo(journal)), "4:cd>ef");

    RecordWrite(journal, 2, "x", "y"); // the undone 4 and 8 can no longer come back
    EXPECT_EQ(Show(NextRedo(journal)), "none");
    EXPECT_EQ(Show(NextUndo(journal)), "2:x>y");
    MarkUndone(journal);
    EXPECT_EQ(Show(NextUndo(journal)), "0:a>b");
    MarkRedone(journal);
    MarkRedone(journal); // nothing more to redo
    EXPECT_EQ(journal.Entries.size(), 2u);
    EXPECT_EQ(journal.Done, 2u);
}

TEST(WriteJournal, JoinedWritesAreOneStepEachWay) {
    WriteJournal journal;
    RecordWrite(journal, 0, "a", "b");
    RecordWrite(journal, 50, "v", "w");
    RecordJoinedWrite(journal, 99, "s", "t"); // the checksum the value changed
    RecordJoinedWrite(journal, 90, "q", "r");
    EXPECT_EQ(UndoStepSize(journal), 3u);
    MarkUndone(journal);
    MarkUndone(journal);
    MarkUndone(journal);
    EXPECT_EQ(UndoStepSize(journal), 1u);
    EXPECT_EQ(RedoStepSize(journal), 3u);
    MarkUndone(journal);
    EXPECT_EQ(UndoStepSize(journal), 0u);
    EXPECT_EQ(RedoStepSize(journal), 1u);
}
