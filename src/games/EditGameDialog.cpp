// The Add/Edit game dialog: the game's name, its module file and its saved
// game file, chosen in turn.
#include "games/EditGameDialog.h"

#include <string>

#include "fs/FileSystem.h"
#include "picker/Picker.h"
#include "ui/LineEditor.h"
#include "ui/ScreenKit.h"

namespace {
void DrawDialogFrame() {
    SetTextBackground(Black);
    SetTextColor(LightGrey);
    DrawFrame(41, 3, 79, 25);
    DrawTitle(49, 3, "Add/Edit Game Data");
    WriteColoured(42, 25,
                  {{LightGrey, "\xB5"},
                   {Cyan, " <ESC>"},
                   {LightGrey, " to abort  "},
                   {Cyan, "<ENTER>"},
                   {LightGrey, " to accept \xC6"}});
}

// Step 1. Enter without a change keeps the old name.
Outcome EditGameName(GameRecord& game) {
    WriteAt(43, 5, LightGrey, "Enter the name of the game");
    WriteAt(43, 6, "to be used in the list.");
    const std::optional<std::string> typed = EditLine(43, 8, 30, game.GameName.Str());
    if (!typed) return Outcome::Cancelled;
    if (!typed->empty()) game.GameName.Set(*typed);
    return Outcome::Done;
}

// Clears the panel from row y down and echoes an accepted value there.
void ShowChosen(int y, std::string_view label, std::string_view value) {
    SetTextBackground(Black);
    SetTextColor(LightGrey);
    ClearRect(42, y, 78, 24);
    WriteAcceptedValue(43, y, label, value);
}
} // namespace

Outcome ChooseSaveFile(GameRecord& game) {
    SetTextBackground(Black);
    WriteAt(43, 7, LightGrey, "Choose a SAVED GAME FILE to edit.");
    WriteColoured(43, 8,
                  {{LightGrey, "Sort by "},
                   {Cyan, "N"},
                   {LightGrey, ")ame, "},
                   {Cyan, "S"},
                   {LightGrey, ")ize or "},
                   {Cyan, "T"},
                   {LightGrey, ")ime."}});
    WriteColoured(43, 9, {{Cyan, "C"}, {LightGrey, ")hange drive."}});
    std::string start = game.SaveDirectory.Str();
    if (!start.empty()) start += "\\";
    start = (start + game.SaveFileName.Str()).substr(0, 79);
    // The highlighted entry's full name goes on the row left free above the
    // picker's instructions.
    const std::optional<std::string> path = PickFile(start, 13, 42, 12, HostNameRow{43, 6, 36});
    if (!path) return Outcome::Cancelled;
    std::string dir, name, ext;
    SplitPath(*path, dir, name, ext);
    game.SaveDirectory.Set(WithoutTrailingBackslashes(dir));
    game.SaveFileName.Set(name + ext);
    return Outcome::Done;
}

Outcome EditGameDialog(GameRecord& game) {
    DrawDialogFrame();
    if (EditGameName(game) == Outcome::Cancelled) return Outcome::Cancelled;
    ShowChosen(4, "GAME:", DisplayForm(game.GameName.Str()));
    if (ChooseModuleFile(game) == Outcome::Cancelled) return Outcome::Cancelled;
    ShowChosen(5, "MODULE FILE NAME: ", game.ModuleFileName.Str());
    const Outcome outcome = ChooseSaveFile(game);
    SetTextBackground(Black);
    return outcome;
}
