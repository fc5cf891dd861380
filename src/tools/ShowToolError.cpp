// The tools' message box: the lines of every tool error, as a table, and
// the notices shown over the help window.
#include "tools/ShowToolError.h"

#include <string>
#include <vector>

#include "fs/FileSystem.h"

namespace {
std::vector<MessageLine> MessageLinesOf(ToolError code, const ToolsSession& session, int dosError) {
    constexpr int BlinkingGrey = LightGrey + Blinking;
    switch (code) {
    case SameAsPrimary:
        return {{20, 21, "Second file may not be the same file as the"}, {23, 22, "primary file.  Operation aborted."}};
    case NoMoreDifferences: return {{23, 21, "No more DIFFERENCES were found...", BlinkingGrey}};
    case InvalidValue: return {{21, 21, "INVALID VALUE or VALUE OUT OF RANGE."}, {30, 22, "Operation aborted."}};
    case PastEndOfFile:
        return {{12, 21, "Variables extend beyond end of SAVEFILE.  No part of any"},
                {10, 22,
                 "variable may extend past OFFSET " + std::to_string(int64_t(session.Game.SaveFileSize) - 1) +
                     ".  Operation aborted"}};
    case TooManyVariables:
        return {{12, 21, "Too many variables.  There may be up to " + std::to_string(MaxVariables) + " variables."},
                {13, 22,
                 "There are already " + std::to_string(session.Table.VariableCount) +
                     " variables.  Operation aborted."}};
    case NoMoreMatches: return {{25, 21, "No more MATCHES were found...", BlinkingGrey}};
    case OffsetNotHigher:
        return {{12, 21, "INVALID OFFSET.  The offset of the SECOND file must be"},
                {9, 22, "higher than the offset of the FIRST file.  Operation aborted."}};
    case SaveReadOnly:
        return {{0, 21, "The SAVED GAME FILE is read-only: it can be viewed, not changed."},
                {0, 22, "Nothing was written."}};
    case SaveFileChanged:
        return {{0, 21, "Another program replaced or shortened the SAVED GAME FILE; it was read again."},
                {0, 22, "Nothing was written: check the byte and alter it again."}};
    case SaveFileGone: return {{0, 21, "The SAVED GAME FILE is no longer in its folder."}, {0, 22, "Nothing was written."}};
    case BackupFailed:
        return {{0, 21, "The backup of the SAVED GAME FILE cannot be saved in BACKUPS:"},
                {0, 22, DosErrorMeaning(dosError) + ".  Nothing was written."},
                {0, 23, "Try again, or start Tessaly with --no-backup."}};
    case NothingToUndo: return {{0, 21, "There is no change of the SAVED GAME FILE to undo."}};
    case NothingToRedo: return {{0, 21, "There is no undone change to redo."}};
    case UndoRefused:
    case RedoRefused:
        return {{0, 21, "Another program has changed the bytes of this change in the SAVED GAME FILE."},
                {0, 22, code == UndoRefused ? "Nothing was undone." : "Nothing was redone."}};
    case NoBackupTooLarge:
        return {{0, 21, "The SAVED GAME FILE is larger than 64 MB: it was changed without a backup."}};
    case SecondFileUnreadable:
        return {{20, 21, "Second file cannot be opened for reading."}, {28, 22, "The screen is not split."}};
    case ModuleNotSaved:
        return {{0, 21, "The MODULE FILE cannot be saved in this directory:"},
                {0, 22, DosErrorMeaning(dosError) + "."},
                {0, 23, "The new variables are kept until the game is closed."}};
    case TooManyPlaces:
        return {{0, 21,
                 std::to_string(session.Game.ValueChanges.PlaceCount) + " places found: too many to keep, up to " +
                     std::to_string(MaxKeptPlaces) + " are."},
                {0, 22, "R)epeat steps through them; choose a narrower rule to narrow them down."}};
    }
    return {};
}
} // namespace

void ShowToolError(ToolError code, const ToolsSession& session, int dosError) {
    constexpr MessageBoxPlace BottomBand{1, 19, 79, 25, 35, 27, 24};
    ShowMessageBox(BottomBand, MessageLinesOf(code, session, dosError));
    ClearRect(2, 20, 78, 24);
    SetTextBackground(Black);
}

Outcome RefuseToolInput(ToolError code, const ToolsSession& session) {
    ShowToolError(code, session);
    return Outcome::Refused;
}

void ShowToolNotice(std::initializer_list<std::string_view> lines) {
    SetTextBackground(Black);
    ClearRect(2, 20, 78, 24);
    int y = 22 - static_cast<int>(lines.size()) / 2;
    for (std::string_view line : lines) WriteAt(2 + (77 - static_cast<int>(line.size())) / 2, y++, LightGrey, line);
}
