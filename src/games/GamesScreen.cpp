#include <algorithm>
#include <string>

#include "fs/FileSystem.h"
#include "games/GameList.h"
#include "module/VariableTable.h"
#include "picker/Country.h"
#include "tools/ToolsState.h"
#include "ui/ListCursor.h"
#include "ui/ScreenKit.h"
#include "text/Text.h"

void TitleHeader() {
    SetTextBackground(Green);
    SetTextColor(Black);
    SetWindow(1, 1, 79, 2);
    ClearWindow();
    SetWindow(1, 1, ScreenColumns, ScreenRows);
    WriteAt(29, 1, "Tessaly");
    WriteAt(68, 1, "Version 1.0");
    SetTextBackground(Blue);
    SetTextColor(Yellow);
    DrawFrame(1, 3, 40, 25);
    DrawTitle(2, 3, "Num  Game Name");
    SetTextColor(LightGrey);
}

namespace {
// The name as a list row shows it: control bytes as blanks, padded to 30.
std::string ShownGameName(int index) {
    return PadRight(DisplayForm(Games.GameList[index].GameName.Str()), 30);
}
} // namespace

void DrawGameLine(int index) {
    WriteNumber(index + 1, 4);
    WriteText("  ");
    WriteText(ShownGameName(index));
}

void GamesScreenHelp() {
    SetTextBackground(Black);
    SetTextColor(LightGrey);
    DrawFrame(41, 3, 79, 25);
    DrawTitle(46, 3, "Games Screen Help Window");
    WriteColoured(50, 5, {{Cyan, "\x18\x19 PgUp PgDn HOME END"}});
    WriteColoured(50, 6, {{LightGrey, "to move highlight bar."}});
    WriteColoured(47, 8, {{Cyan, "<ENTER>"}, {LightGrey, " on highlighted entry"}});
    WriteColoured(51, 9, {{LightGrey, "to edit that game."}});
    WriteColoured(48, 11, {{Cyan, "A"}, {LightGrey, ")dd a game to this list."}});
    WriteColoured(50, 12, {{Cyan, "M"}, {LightGrey, ")odify this entry."}});
    WriteColoured(45, 13, {{Cyan, "<DELETE>"}, {LightGrey, " an entry in this list."}});
    WriteColoured(48, 15, {{Cyan, "<CTRL-PgUp>"}, {LightGrey, " Move entry up"}});
    WriteColoured(50, 16, {{LightGrey, "one line in the list."}});
    WriteColoured(47, 18, {{Cyan, "<CTRL-PgDn>"}, {LightGrey, " Move entry down"}});
    WriteColoured(50, 19, {{LightGrey, "one line in the list."}});
    WriteColoured(43, 21, {{White, "WARNING:  BACKUP YOUR SAVED GAME"}});
    WriteColoured(43, 22, {{White, "          FILES BEFORE EDITING."}});
    WriteColoured(43, 24, {{Cyan, "<ESC>"}, {LightGrey, " to exit Tessaly"}});
    SetTextBackground(Blue);
}

// The view moves down by one row, so it shows the new game only when it
// already showed the end of the list.
void AppendEditedGame() {
    Games.GameList[Games.GameCount++] = Games.EditedGame;
    if (Games.GameListRows < GameListRowsMax) ++Games.GameListRows;
    if (Games.GameCount - Games.GameListRows > Games.GameListTop) {
        ++Games.GameListTop;
    } else {
        Games.GameListTop = Games.GameCount - Games.GameListRows;
    }
    Games.GameBarRow = Games.GameListRows - 1;
    SaveGameList();
}

namespace {
// ---- Boxes on the right-half panel -----------------------------------------

void DrawErrorBox() {
    SetTextBackground(Red);
    SetTextColor(LightGrey);
    DrawFrame(41, 3, 79, 25);
    GotoXY(55, 3);
    WriteText("\xB5 Error \xC6");
}

// A line centred in the panel's inside, columns 42 to 78.
void WriteCentred(int y, std::string_view text) {
    WriteAt(42 + (37 - static_cast<int>(text.size())) / 2, y, text);
}

// Waits for one key, which must not act on the list, and puts the help back.
void CloseBoxOnAnyKey() {
    WriteAt(48, 24, "Hit any key to continue.");
    ReadLastKey();
    LastKey = {0, 0};
    GamesScreenHelp();
}

void ShowSaveFileNotFound() {
    DrawErrorBox();
    WriteAt(50, 6, "The SAVED GAME FILE");
    WriteAt(53, 7, "was not found!");
    WriteColoured(50, 12, {{LightGrey, "You must "}, {Cyan, "M"}, {LightGrey, ")odify the"}});
    WriteAt(50, 13, "information for this");
    WriteAt(52, 14, "game and specify");
    WriteAt(54, 15, "the correct");
    WriteAt(52, 16, "SAVED GAME FILE.");
    CloseBoxOnAnyKey();
}

void ShowBadModuleName() {
    DrawErrorBox();
    WriteCentred(6, "The MODULE FILE NAME");
    WriteCentred(7, "of this game is not valid!");
    WriteColoured(50, 12, {{LightGrey, "You must "}, {Cyan, "M"}, {LightGrey, ")odify the"}});
    WriteAt(50, 13, "information for this");
    WriteCentred(14, "game and choose a");
    WriteCentred(15, "MODULE FILE.");
    CloseBoxOnAnyKey();
}

void ShowListFull() {
    DrawErrorBox();
    WriteCentred(6, "The list is full!");
    WriteCentred(8, "It holds 256 games.");
    WriteCentred(12, "Delete a game before");
    WriteCentred(13, "adding another one.");
    CloseBoxOnAnyKey();
}

void ShowNoFreeModuleName() {
    DrawErrorBox();
    WriteCentred(6, "No free MODULE FILE name!");
    WriteCentred(8, "GAME001.MDL to GAME255.MDL");
    WriteCentred(9, "are all taken.");
    WriteCentred(12, "Erase or rename some");
    WriteCentred(13, "unused MODULE files.");
    CloseBoxOnAnyKey();
}

void ShowUnlistedRecords() {
    DrawErrorBox();
    WriteCentred(6, "GAMEDAT.TSL holds more");
    WriteCentred(7, "than 256 games!");
    WriteCentred(9, "Only the first 256 are shown.");
    WriteCentred(10, "The others will be dropped");
    WriteCentred(11, "when the list is saved.");
    WriteCentred(13, "Copy GAMEDAT.TSL now");
    WriteCentred(14, "to keep them.");
    CloseBoxOnAnyKey();
}

// ---- The list ---------------------------------------------------------------

void DrawGameList() {
    if (Games.GameCount == 0) return;
    SetTextBackground(Blue);
    SetTextColor(LightGrey);
    for (int r = 0; r < Games.GameListRows; ++r) {
        GotoXY(3, r + 4);
        DrawGameLine(Games.GameListTop + r);
    }
    SetTextColor(White);
    GotoXY(3, Games.GameBarRow + 4);
    WriteNumber(Games.CurrentGame + 1, 4);
    WriteText(" \x1A");
    WriteText(ShownGameName(Games.CurrentGame));
    SetTextColor(LightGrey);
}

ListCursor GameListCursor() {
    return ListCursor{Games.GameListTop, Games.GameListTop + Games.GameBarRow, Games.GameListRows,
                      Games.GameCount};
}

void TakeGameListCursor(const ListCursor& list) {
    Games.GameListTop = list.Top;
    Games.GameBarRow = list.Sel - list.Top;
    Games.GameListRows = list.Shown;
}

void MoveGameBar(uint8_t scan) {
    ListCursor list = GameListCursor();
    MoveListCursor(list, scan);
    TakeGameListCursor(list);
}

// ---- Delete ------------------------------------------------------------------

// The highlighted row, shown as the entry the question is about.
void DrawGameInQuestion() {
    SetTextBackground(Blue);
    SetTextColor(White);
    GotoXY(3, Games.GameBarRow + 4);
    WriteNumber(Games.CurrentGame + 1, 4);
    WriteText("  ");
    SetTextColor(White + Blinking);
    WriteText(ShownGameName(Games.CurrentGame));
}

bool AskDeleteGame() {
    SetTextBackground(Black);
    SetTextColor(LightGrey);
    DrawFrame(41, 3, 79, 25);
    DrawTitle(48, 3, "Delete Game From List");
    WriteAt(49, 12, "Do you wish to remove");
    WriteAt(48, 13, "this GAME from the list?");
    DrawYesNo(54, 15);
    bool yes = ReadYesNo();
    SetTextColor(LightGrey);
    GamesScreenHelp();
    return yes;
}

// Removes the highlighted game and keeps the bar on the game that took its
// place, or on the new last game.
void RemoveHighlightedGame() {
    Games.CurrentGame = Games.GameListTop + Games.GameBarRow;
    for (int i = Games.CurrentGame; i < Games.GameCount - 1; ++i)
        Games.GameList[i] = Games.GameList[i + 1];
    --Games.GameCount;
    ListCursor list = GameListCursor();
    bool shrunk = PlaceListCursorAfterDelete(list);
    TakeGameListCursor(list);
    Games.CurrentGame = list.Sel;
    if (shrunk) TitleHeader(); // wipes the row no longer in use
}

// Only memory changes; the file follows when the screen is left or at the
// next Add or Modify.
void DeleteHighlightedGame() {
    if (Games.GameCount == 0) return;
    DrawGameInQuestion();
    if (AskDeleteGame()) RemoveHighlightedGame();
    LastKey.Char = 0; // an Esc that answered the question must not leave the screen
}

// ---- Reorder -----------------------------------------------------------------

void SwapGames(int a, int b) {
    Games.EditedGame = Games.GameList[a];
    Games.GameList[a] = Games.GameList[b];
    Games.GameList[b] = Games.EditedGame;
}

// The bar moves with the game.
void MoveGameUp() {
    if (Games.CurrentGame <= 0) return;
    SwapGames(Games.CurrentGame - 1, Games.CurrentGame);
    --Games.CurrentGame;
    MoveGameBar(ScanUp);
}

void MoveGameDown() {
    if (Games.CurrentGame >= Games.GameCount - 1) return;
    SwapGames(Games.CurrentGame, Games.CurrentGame + 1);
    ++Games.CurrentGame;
    MoveGameBar(ScanDown);
}

// ---- Open, Add, Modify ---------------------------------------------------------

void RunModuleScreen() {
    SetTextBackground(Black);
    SetWindow(1, 1, ScreenColumns, ScreenRows);
    ClearWindow();
    SetTextBackground(Blue);
    Tools.SplitScreen = false;
    Games.EditedGame = GameRecord{};
    Tools.SecondFileName.clear();
    ModuleScreen();
    LastKey.Char = 0;
    TitleHeader();
    GamesScreenHelp();
}

// A module name from GAMEDAT.TSL is opened only as a bare NAME.MDL in the
// start-up directory; any other name is refused before the module screen.
void OpenHighlightedGame() {
    if (Games.GameCount == 0) return;
    const GameRecord& game = Games.GameList[Games.CurrentGame];
    if (!FileExists(game.SaveDirectory.Str() + "\\" + game.SaveFileName.Str())) {
        ShowSaveFileNotFound();
    } else if (!IsBareModuleName(game.ModuleFileName.Str())) {
        ShowBadModuleName();
    } else {
        RunModuleScreen();
    }
}

void AddGame() {
    if (Games.GameCount >= MaxGames) return ShowListFull();
    std::string module = FreeModuleName();
    if (module.empty()) return ShowNoFreeModuleName();
    Games.EditedGame.GameName.Set("Game name");
    Games.EditedGame.SaveDirectory.Set(HomeDirectory().substr(0, 2));
    Games.EditedGame.SaveFileName.Set("");
    Games.EditedGame.ModuleFileName.Set(module);
    EditGameDialog();
    if (LastKey.Char != KeyEsc) AppendEditedGame();
    LastKey.Char = 0;
    GamesScreenHelp();
}

void ModifyHighlightedGame() {
    if (Games.GameCount == 0) return;
    Games.CurrentGame = Games.GameListTop + Games.GameBarRow;
    Games.EditedGame = Games.GameList[Games.CurrentGame];
    EditGameDialog();
    if (LastKey.Char != KeyEsc) {
        Games.GameList[Games.CurrentGame] = Games.EditedGame;
        SaveGameList();
    }
    LastKey.Char = 0;
    GamesScreenHelp();
}

// ---- Entering and leaving ------------------------------------------------------

void EnterGamesScreen() {
    Games.GameListRows = std::min(Games.GameCount, GameListRowsMax);
    GamesScreenHelp();
    TitleHeader();
    LastKey = {0, 0};
    Games.GameListTop = 0;
    Games.GameBarRow = 0;
    if (Games.UnlistedRecords > 0) {
        Games.CurrentGame = 0;
        DrawGameList();
        ShowUnlistedRecords();
        Games.UnlistedRecords = 0; // told once
    }
}

// The list in memory is the master copy: it is written whole, or the file
// is erased when no game is left.
void LeaveGamesScreen() {
    Games.CurrentGame = Games.GameListTop + Games.GameBarRow;
    if (Games.GameCount > 0) {
        SaveGameList();
    } else if (FileExists(GameListFileName)) {
        DosFile file;
        AssignFile(file, GameListFileName);
        EraseFile(file);
    }
}

void ActOnKey() {
    if (LastKey.Char == 0) {
        switch (LastKey.Scan) {
        case ScanDel: DeleteHighlightedGame(); break;
        case ScanCtrlPgUp: MoveGameUp(); break;
        case ScanCtrlPgDn: MoveGameDown(); break;
        default: MoveGameBar(LastKey.Scan); break;
        }
        return;
    }
    switch (LastKey.Char) {
    case KeyEnter: OpenHighlightedGame(); break;
    case 'A':
    case 'a': AddGame(); break;
    case 'M':
    case 'm': ModifyHighlightedGame(); break;
    default: break; // Esc ends the loop
    }
}
} // namespace

void GamesScreen() {
    EnterGamesScreen();
    do {
        Games.CurrentGame = Games.GameListTop + Games.GameBarRow;
        DrawGameList();
        ReadLastKey();
        ActOnKey();
    } while (LastKey.Char != KeyEsc);
    LeaveGamesScreen();
}
