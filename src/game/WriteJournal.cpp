// The journal of the changes written into a saved game file, which undo
// and redo walk back and forth.
#include "game/WriteJournal.h"

#include <utility>

void RecordWrite(WriteJournal& journal, int64_t offset, std::string old, std::string written) {
    // Entries past Done were undone: cutting them first means a new write ends redo, e.g. five
    // entries with Done 3 become four with Done 4.
    journal.Entries.resize(journal.Done);
    journal.Entries.push_back({offset, std::move(old), std::move(written)});
    journal.Done = journal.Entries.size();
}

void RecordJoinedWrite(WriteJournal& journal, int64_t offset, std::string old, std::string written) {
    RecordWrite(journal, offset, std::move(old), std::move(written));
    // With Done 1 the entry is the journal's first and has nothing to join, so it stays unflagged.
    if (journal.Done > 1) journal.Entries.back().JoinsPrevious = true;
}

size_t UndoStepSize(const WriteJournal& journal) {
    size_t n = 0;
    // Counts back from Entries[Done - 1] until an entry that does not join its predecessor; flags
    // false, true, true with Done 3 give 3.
    while (n < journal.Done) {
        ++n;
        if (!journal.Entries[journal.Done - n].JoinsPrevious) break;
    }
    return n;
}

size_t RedoStepSize(const WriteJournal& journal) {
    size_t n = 0;
    while (journal.Done + n < journal.Entries.size()) {
        ++n;
        // Counts forward from Entries[Done], stopping at the end or before the next entry that
        // starts its own step.
        if (journal.Done + n == journal.Entries.size() || !journal.Entries[journal.Done + n].JoinsPrevious) break;
    }
    return n;
}

const JournalEntry* NextUndo(const WriteJournal& journal) {
    return journal.Done > 0 ? &journal.Entries[journal.Done - 1] : nullptr;
}

const JournalEntry* NextRedo(const WriteJournal& journal) {
    return journal.Done < journal.Entries.size() ? &journal.Entries[journal.Done] : nullptr;
}

void MarkUndone(WriteJournal& journal) {
    // Only moves Done; putting the bytes back is the caller's work, done before.
    if (journal.Done > 0) --journal.Done;
}

void MarkRedone(WriteJournal& journal) {
    if (journal.Done < journal.Entries.size()) ++journal.Done;
}
