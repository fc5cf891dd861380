#include <string>

#include "fs/FileSystem.h"
#include "games/GameList.h"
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
void EditGameName() {
    WriteAt(43, 5, LightGrey, "Enter the name of the game");
    WriteAt(43, 6, "to be used in the list.");
    std::string oldName = Games.EditedGame.GameName.Str();
    std::string typed = EditLine(43, 8, 30, oldName).value_or("");
    Games.EditedGame.GameName.Set(typed.empty() ? oldName : typed);
}

// Clears the panel from row y down and echoes an accepted value there.
void ShowChosen(int y, std::string_view label, std::string_view value) {
    SetTextBackground(Black);
    SetTextColor(LightGrey);
    ClearRect(42, y, 78, 24);
    WriteAcceptedValue(43, y, label, value);
}
} // namespace

void ChooseSaveFile() {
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
    const GameRecord& game = Games.EditedGame;
    std::string start = game.SaveDirectory.Str();
    if (!start.empty()) start += "\\";
    start = (start + game.SaveFileName.Str()).substr(0, 79);
    std::string path = PickFile(start, 13, 42, 12);
    std::string dir, name, ext;
    SplitPath(path, dir, name, ext);
    Games.EditedGame.SaveDirectory.Set(WithoutTrailingBackslashes(dir));
    Games.EditedGame.SaveFileName.Set(name + ext);
}

void EditGameDialog() {
    DrawDialogFrame();
    EditGameName();
    if (LastKey.Char == KeyEsc) return;
    ShowChosen(4, "GAME:", DisplayForm(Games.EditedGame.GameName.Str()));
    ChooseModuleFile();
    if (LastKey.Char == KeyEsc) return;
    ShowChosen(5, "MODULE FILE NAME: ", Games.EditedGame.ModuleFileName.Str());
    ChooseSaveFile();
    SetTextBackground(Black);
}
