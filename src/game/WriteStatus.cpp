// The sentences that tell the user how a change of the saved game file
// ended: one table for every status, worded for the screen that tells it.
#include "game/WriteStatus.h"

#include <iterator>
#include <string_view>

#include "fs/FileSystem.h"
#include "text/Text.h"

namespace {
struct SentencesRow {
    WriteStatus Status;
    const char* Text;
};

// Each status's sentences, unbroken. Where the two screens word them apart
// the text reads {module screen|tools screen}. A line break starts a new
// row; the further ones that leave empty rows are for the module screen's
// box, which has rows to spare. <reason> stands for why a file could not be
// written: the write's own words for it, else its DOS error's meaning. Written's sentences are said only of a write made without a
// backup.
constexpr SentencesRow SentencesTable[] = {
    {WriteStatus::Written, "The SAVED GAME FILE is larger than 64 MB: it was changed without a backup."},
    {WriteStatus::ReadOnly,
     "The SAVED GAME FILE is read-only: {its values|it} can be viewed, not changed.\n\n\nNothing was written.\n"
     "Make the file writable to change it."},
    {WriteStatus::FileChanged,
     "{Another program replaced the SAVED GAME FILE or cut it short. Its values were read again; nothing was "
     "written.\n\n\nCheck the value and enter\nit again."
     "|Another program replaced or shortened the SAVED GAME FILE; it was read again.\n"
     "Nothing was written: check the byte and alter it again.}"},
    {WriteStatus::FileGone, "The SAVED GAME FILE is no longer in its folder.\n\n\n\nNothing was written."},
    {WriteStatus::BackupFailed,
     "The backup of the SAVED GAME FILE cannot be saved in BACKUPS:\n<reason>.{\n\n|  }Nothing was written.{ |\n}"
     "Try again, or start Tessaly{\n| }with --no-backup."},
    {WriteStatus::NothingToUndo, "There is no change of the SAVED GAME FILE to undo."},
    {WriteStatus::NothingToRedo, "There is no undone change{\n| }to redo."},
    {WriteStatus::BytesDifferOnUndo,
     "Another program has changed the bytes of this change in the SAVED GAME FILE.\n\n\nNothing was undone."},
    {WriteStatus::BytesDifferOnRedo,
     "Another program has changed the bytes of this change in the SAVED GAME FILE.\n\n\nNothing was redone."},
    {WriteStatus::FileBeingWritten,
     "Another program is writing the SAVED GAME FILE: try again.\n\n\n\nNothing was written."},
    {WriteStatus::WriteFailed,
     "The SAVED GAME FILE cannot be written:\n<reason>.{\n\n|  }Check {the value|the bytes} before you go on."},
};

// Said of a write that was made but that the disk did not confirm.
constexpr const char* NotFlushedSentences =
    "The change is saved, but the disk did not confirm it:\n<reason>.{\n\n|  }It may not survive a power failure.";

constexpr std::string_view ReasonMark = "<reason>";

// Every {, | and } of a text in that order, each choice closed.
constexpr bool ChoicesClosed(std::string_view text) {
    char expected = '{';
    for (char c : text) {
        if (c != '{' && c != '|' && c != '}') continue;
        if (c != expected) return false;
        expected = c == '{' ? '|' : c == '|' ? '}' : '{';
    }
    return expected == '{';
}

constexpr bool OneRowForEachStatus() {
    if (std::size(SentencesTable) != WriteStatusCount) return false;
    for (int i = 0; i < WriteStatusCount; ++i)
        if (int(SentencesTable[i].Status) != i || !ChoicesClosed(SentencesTable[i].Text)) return false;
    return true;
}
static_assert(OneRowForEachStatus(), "the sentences table needs one row for each WriteStatus, in its order");
static_assert(ChoicesClosed(NotFlushedSentences));

// The text with each {module screen|tools screen} choice made.
std::string InTellersWords(std::string_view text, WriteTeller teller) {
    std::string words;
    for (size_t i = 0;;) {
        const size_t open = text.find('{', i);
        words.append(text.substr(i, open - i));
        if (open == std::string_view::npos) return words;
        const size_t bar = text.find('|', open);
        const size_t close = text.find('}', bar);
        words.append(teller == WriteTeller::ModuleScreen ? text.substr(open + 1, bar - open - 1)
                                                         : text.substr(bar + 1, close - bar - 1));
        i = close + 1;
    }
}

// Why the file could not be written, as words that stay on one row.
std::string UnbrokenReason(int dosError) {
    std::string reason = DosErrorMeaning(dosError);
    for (char& c : reason)
        if (c == ' ') c = NonBreakingSpace;
    return reason;
}
} // namespace

std::string WriteSentences(const SaveWrite& write, WriteTeller teller) {
    const bool written = write.Status == WriteStatus::Written;
    if (written && !write.TooLargeForBackup && !write.NotFlushed) return "";
    // A write made without its backup and not confirmed by the disk: the
    // loss of data it risks is the more urgent to say.
    const char* table = written && write.NotFlushed ? NotFlushedSentences : SentencesTable[int(write.Status)].Text;
    std::string text = InTellersWords(table, teller);
    const size_t reason = text.find(ReasonMark);
    if (reason != std::string::npos)
        text.replace(reason, ReasonMark.size(), write.Reason.empty() ? UnbrokenReason(write.DosError) : write.Reason);
    return text;
}
