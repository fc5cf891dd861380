// The tools' message box: the lines of every tool error, as a table, and
// the notices shown over the help window.
#include "tools/ShowToolError.h"

#include <string>
#include <vector>

#include "fs/FileSystem.h"
#include "text/Text.h"

namespace {
// The red box across the bottom band: the sentences of a write are broken
// into rows as wide as its inside, from this row on, with no empty rows.
constexpr MessageBoxPlace BottomBand{1, 19, 79, 25, 35, 27, 24};
// The inside of the frame: 79 - 1 - 1 = 77 cells, leaving out the two edge columns.
constexpr int WriteTextWidth = BottomBand.X2 - BottomBand.X1 - 1;
constexpr int WriteTextTop = 21;

// Each error is given as rows of the box at rows 21 to 23, each with a column, a row and a text,
// and optionally a colour. Numbers in the text are taken from the session when the box is shown,
// not when the error arises.
std::vector<MessageLine> MessageLinesOf(ToolError code, const ToolsSession& session, int dosError) {
    constexpr int BlinkingGrey = LightGrey + Blinking;
    switch (code) {
    case ToolError::SameAsPrimary:
        return {{20, 21, "Second file may not be the same file as the"}, {23, 22, "primary file.  Operation aborted."}};
    case ToolError::NoMoreDifferences: return {{23, 21, "No more DIFFERENCES were found...", BlinkingGrey}};
    case ToolError::InvalidValue: return {{21, 21, "INVALID VALUE or VALUE OUT OF RANGE."}, {30, 22, "Operation aborted."}};
    case ToolError::PastEndOfFile:
        return {{12, 21, "Variables extend beyond end of SAVEFILE.  No part of any"},
                {10, 22,
                 "variable may extend past OFFSET " + std::to_string(int64_t(session.Game.SaveFileSize) - 1) +
                     ".  Operation aborted"}};
    case ToolError::TooManyVariables:
        return {{12, 21, "Too many variables.  There may be up to " + std::to_string(MaxVariables) + " variables."},
                {13, 22,
                 "There are already " + std::to_string(session.Table.VariableCount) +
                     " variables.  Operation aborted."}};
    case ToolError::NoMoreMatches: return {{25, 21, "No more MATCHES were found...", BlinkingGrey}};
    case ToolError::OffsetNotHigher:
        return {{12, 21, "INVALID OFFSET.  The offset of the SECOND file must be"},
                {9, 22, "higher than the offset of the FIRST file.  Operation aborted."}};
    case ToolError::SecondFileUnreadable:
        return {{20, 21, "Second file cannot be opened for reading."}, {28, 22, "The screen is not split."}};
    case ToolError::ModuleNotSaved:
        // A write that was made but not confirmed by the disk gets its own two rows. Every other
        // code is put into words by DosErrorMeaning.
        if (dosError == ErrNotFlushed)
            return {{0, 21, "The MODULE FILE is saved, but the disk did not confirm it."},
                    {0, 22, "It may not survive a power failure."}};
        return {{0, 21, "The MODULE FILE cannot be saved in this directory:"},
                {0, 22, DosErrorMeaning(dosError) + "."},
                {0, 23, "The new variables are kept until the game is closed."}};
    case ToolError::ModuleReadOnly:
        return {{0, 21, "The MODULE FILE " + DisplayForm(ModuleFileName(session.Game)) + " is read-only:"},
                {0, 22, "no variable can be made.  Operation aborted."}};
    case ToolError::TooManyPlaces:
        return {{0, 21,
                 std::to_string(session.Game.ValueChanges.PlaceCount) + " places found: too many to keep, up to " +
                     std::to_string(MaxKeptPlaces) + " are."},
                {0, 22, "R)epeat steps through them; choose a narrower rule to narrow them down."}};
    }
    // A code outside the cases above gives no rows, so the box is shown empty.
    return {};
}

// Each row of the sentences centred on the next row of the band, which has
// no row to spare for an empty one.
std::vector<MessageLine> SentenceLines(const std::string& sentences) {
    // The row counter moves on only for rows that hold text, so blank rows from the wrapping use
    // up no screen row.
    std::vector<MessageLine> lines;
    int y = WriteTextTop;
    for (const std::string& row : WrapWords(sentences, WriteTextWidth))
        if (!row.empty()) lines.push_back({0, y++, row});
    return lines;
}

// Only the inside of the band, columns 2 to 78 and rows 20 to 24, is cleared after the box, so the
// frame is left standing. Black is set again so that the caller's next drawing does not take on
// the box's colour.
void ShowInBottomBand(const std::vector<MessageLine>& lines) {
    ShowMessageBox(BottomBand, lines);
    ClearRect(2, 20, 78, 24);
    SetTextBackground(Black);
}
} // namespace

void ShowToolError(ToolError code, const ToolsSession& session, int dosError) {
    ShowInBottomBand(MessageLinesOf(code, session, dosError));
}

void ShowWriteInBand(const SaveWrite& write) {
    const std::string sentences = WriteSentences(write, WriteTeller::ToolsScreen);
    // An empty text stands for nothing to tell, so no box is shown and no key is waited for.
    if (!sentences.empty()) ShowInBottomBand(SentenceLines(sentences));
}

Outcome RefuseToolInput(ToolError code, const ToolsSession& session) {
    ShowToolError(code, session);
    return Outcome::Refused;
}

void ShowToolNotice(std::initializer_list<std::string_view> lines) {
    SetTextBackground(Black);
    ClearRect(2, 20, 78, 24);
    // The lines are centred on row 22 and across the 77 inner cells. For example, two lines start
    // at row 21, and a 37-character line starts at column 2 + 40 / 2 = 22.
    int y = 22 - static_cast<int>(lines.size()) / 2;
    for (std::string_view line : lines) WriteAt(2 + (77 - static_cast<int>(line.size())) / 2, y++, LightGrey, line);
}
