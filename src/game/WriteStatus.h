#pragma once
// How a change of the saved game file ended, and the sentences that tell the
// user about it on the module screen and the tools screen.
#include <cstdint>
#include <string>
#include <vector>

// How a change of the saved game file ended. Every one but Written changed
// nothing. A new status goes at the end, WriteStatusCount following it, and
// its sentences into the table in WriteStatus.cpp: the build fails until
// that table has one row for each status, in this order.
enum class WriteStatus : uint8_t {
    Written,
    ReadOnly,          // the file was opened for reading only
    FileChanged,       // another program replaced or shortened it: it has been opened and sized again
    FileGone,          // no file stands under its name any more
    BackupFailed,      // the backup before the first write could not be made (DosError says why)
    NothingToUndo,
    NothingToRedo,
    BytesDifferOnUndo, // the file no longer holds the bytes Tessaly left there
    BytesDifferOnRedo,
    FileBeingWritten,  // another program is writing the file: the backup would not be a file that existed
    WriteFailed,       // the write itself failed (DosError says why)
};
constexpr int WriteStatusCount = int(WriteStatus::WriteFailed) + 1;

// Offset and Count: where the bytes went (for an undo or redo, where they
// were to go). TooLargeForBackup: written without a backup, the file being
// larger than a backup takes; said once a run. NotFlushed: written, but the
// disk did not confirm it (DosError says why).
// AlsoWritten: the further bytes written in the same step (checksums kept
// with the change), as offset and count.
struct WrittenSpan {
    int64_t Offset = 0;
    int64_t Count = 0;
};
struct SaveWrite {
    WriteStatus Status = WriteStatus::Written;
    int DosError = 0;
    bool TooLargeForBackup = false;
    bool NotFlushed = false;
    int64_t Offset = 0;
    int64_t Count = 0;
    std::vector<WrittenSpan> AlsoWritten = {};
    // Why, in words, where DosError's meaning would not say it; "" otherwise.
    std::string Reason = {};
};

// The screens that tell of a write, each in its own words: the module
// screen speaks of values, the tools screen of bytes.
enum class WriteTeller : uint8_t { ModuleScreen, ToolsScreen };

// What the user is told of the write, not yet broken into rows: "" for a
// write made with its backup. A line break ('\n') starts a new row, and each
// further one leaves an empty row, which a box with no row to spare leaves
// out. The DOS error's meaning is joined by non-breaking spaces, to stay on
// one row.
std::string WriteSentences(const SaveWrite& write, WriteTeller teller);
