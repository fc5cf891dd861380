// The split screen: a second file shown below the saved game file at the
// same offsets, chosen in the picker with the newest other copy of the save
// proposed, so that two saves taken before and after a change in the game
// can be read side by side.
#include "tools/SplitScreen.h"

#include <cstdint>
#include <optional>

#include "game/FileStamp.h"
#include "picker/Picker.h"
#include "text/Text.h"
#include "tools/ByteView.h"
#include "tools/CursorKeys.h"
#include "tools/ShowToolError.h"
#include "tools/ToolCommands.h"
#include "tools/ToolsHelp.h"

namespace {
// The second file is only ever read, so a read-only copy of a save (a common
// way to keep one) can be compared too. Its stamp is taken at once, so that
// the watch sees a game write it from the first moment it is shown.
int OpenSecondFile(OpenGame& game) {
    if (game.SecondFile.Handle >= 0) CloseFile(game.SecondFile);
    AssignFile(game.SecondFile, game.SecondFileName);
    const int e = TryOpenFileForReading(game.SecondFile, 1);
    if (e == DosOk) TakeStamp(game.SecondFile, game.SecondStamp);
    return e;
}

void LeaveSplit(ToolsSession& session) {
    OpenGame& game = session.Game;
    game.SplitScreen = false;
    if (game.SecondFile.Handle >= 0) CloseFile(game.SecondFile);
    FitSaveFileSize(game);
    session.View.RowsShown = ViewRowsFor(false);
    KeepCursorInView(session);
}

void EnterSplit(ToolsSession& session) {
    session.Game.SplitScreen = true;
    session.View.RowsShown = ViewRowsFor(true);
    FitSaveFileSize(session.Game); // every offset the tools reach exists in both files
    KeepCursorInView(session);
}

// The path texts are compared as they stand; the same file reached through a
// link or another name is recognised once it is open.
void OpenChosenFile(ToolsSession& session) {
    OpenGame& game = session.Game;
    if (game.SecondFileName == SaveFilePath(game)) return ShowToolError(ToolError::SameAsPrimary, session);
    if (OpenSecondFile(game) != DosOk) return ShowToolError(ToolError::SecondFileUnreadable, session);
    if (IsSameOpenFile(game.SecondFile, game.SaveFile)) {
        CloseFile(game.SecondFile);
        return ShowToolError(ToolError::SameAsPrimary, session);
    }
    EnterSplit(session);
}

void RedrawToolsScreen(bool split) {
    SetTextBackground(Black);
    SetTextColor(LightGrey);
    ClearWindow();
    ClearRect(1, 1, 80, 18);
    DrawToolsHelp(split);
}

void DrawSplitScreenHelp() {
    SetTextBackground(Black);
    SetTextColor(LightGrey);
    ClearRect(1, 19, 80, 25);
    DrawFrame(1, 19, 42, 25);
    DrawTitle(7, 19, "Split Screen Help Window");
    WriteAt(6, 21, "Choose the file for the second");
    WriteAt(8, 22, "half of the SPLIT SCREEN.");
    WriteAt(10, 23, Cyan, "\x18\x19 PgUp PgDn HOME END");
    WriteAt(4, 24, Cyan, "<ENTER>");
    SetTextColor(LightGrey);
    WriteText(" to choose. ");
    SetTextColor(Cyan);
    WriteText("<ESC>");
    SetTextColor(LightGrey);
    WriteText(" to abort.");
}

std::string SaveDirectoryPath(const OpenGame& game) { return game.Game.SaveDirectory.Str() + "\\"; }
} // namespace

namespace {
// The newest other file of exactly the save's size in its directory: the
// copy a user keeps before a change in the game is usually the last one made.
// Times are compared unsigned, so that dates from 2044 on (whose packed year
// sets the top bit) still count as the newer ones.
void ProposeFrom(OpenGame& game, const DirectoryRead& saveDirectory) {
    const std::string saveName = game.Game.SaveFileName.Str();
    const std::string directory = SaveDirectoryPath(game);
    uint32_t bestTime = 0;
    for (const SearchRec& rec : saveDirectory.Found) {
        if (rec.Attr & AttrDirectory) continue;
        if (rec.Size != game.SaveFileSize || static_cast<uint32_t>(rec.Time) <= bestTime || rec.Name == saveName)
            continue;
        game.SecondFileName = UpperCaseText(directory + rec.Name);
        bestTime = static_cast<uint32_t>(rec.Time);
    }
}
} // namespace

void GuessSecondFile(OpenGame& game) { ProposeFrom(game, ReadPickerDirectory(SaveDirectoryPath(game))); }

// After Esc the proposed name stays, so the next Split offers it again. In a
// directory of thousands of saves, reading it is most of the work: one read
// serves both the proposal and the picker's first listing.
Outcome ChooseSecondFile(ToolsSession& session) {
    OpenGame& game = session.Game;
    DrawSplitScreenHelp();
    std::optional<DirectoryRead> saveDirectory;
    if (game.SecondFileName.empty()) {
        saveDirectory = ReadPickerDirectory(SaveDirectoryPath(game));
        ProposeFrom(game, *saveDirectory);
    }
    if (game.SecondFileName.empty()) game.SecondFileName = SaveDirectoryPath(game);
    // The highlighted entry's full name goes on the free row under the help
    // box's title.
    const std::optional<std::string> chosen = PickFile(game.SecondFileName, 5, 43, 21, HostNameRow{3, 20, 38},
                                                       saveDirectory ? &*saveDirectory : nullptr);
    SetTextBackground(Black);
    if (!chosen) return Outcome::Cancelled;
    game.SecondFileName = *chosen;
    return Outcome::Done;
}

ToolOutcome Split(ToolsSession& session) {
    if (session.Game.SplitScreen) return {};
    if (ChooseSecondFile(session) == Outcome::Done) OpenChosenFile(session);
    RedrawToolsScreen(session.Game.SplitScreen);
    return {};
}

ToolOutcome Unsplit(ToolsSession& session) {
    if (!session.Game.SplitScreen) return {};
    LeaveSplit(session);
    RedrawToolsScreen(false);
    return {};
}

// The file may have changed or gone while the module screen was shown, so
// the smaller size is taken again.
bool ReopenSecondFile(ToolsSession& session) {
    if (OpenSecondFile(session.Game) != DosOk) {
        LeaveSplit(session);
        return false;
    }
    FitSaveFileSize(session.Game);
    KeepCursorInView(session);
    return true;
}
