#pragma once
// The journal of the writes Tessaly made to one saved game file during a
// run, so that each can be taken back and made again. Plain data: the game
// layer checks the file before it acts on an entry.
#include <cstdint>
#include <string>
#include <vector>

// One write: where it went, what the file held there before, what was
// written. Old and New have the same length, 1 or more. JoinsPrevious: the
// write was made in one step with the entry before it (a checksum kept
// with the value that changed it), and is undone and redone with it.
struct JournalEntry {
    int64_t Offset = 0;
    std::string Old;
    std::string New;
    bool JoinsPrevious = false;
};

// Invariants: Entries are in the order they were written; the first Done of
// them are in effect (the next undo takes Entries[Done - 1]), the rest were
// undone, the next redo taking Entries[Done]. A new write drops the undone
// ones: they can no longer be made again.
struct WriteJournal {
    std::vector<JournalEntry> Entries;
    size_t Done = 0;
};

void RecordWrite(WriteJournal& journal, int64_t offset, std::string old, std::string written);
// A further write of the same step as the last one recorded.
void RecordJoinedWrite(WriteJournal& journal, int64_t offset, std::string old, std::string written);
// How many entries the next undo or redo takes, one step's: the entry
// NextUndo or NextRedo gives and those joined to it; 0 when there is none.
size_t UndoStepSize(const WriteJournal& journal);
size_t RedoStepSize(const WriteJournal& journal);
// The entry the next undo or redo acts on; nullptr when there is none.
const JournalEntry* NextUndo(const WriteJournal& journal);
const JournalEntry* NextRedo(const WriteJournal& journal);
// Once the entry's bytes were put back, or written again.
void MarkUndone(WriteJournal& journal);
void MarkRedone(WriteJournal& journal);
