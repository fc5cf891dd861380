// The games screen: the list of games, its help and error boxes, and the
// commands that open, add, modify, delete and reorder games.
#include "games/GamesScreen.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "fs/FileSystem.h"
#include "games/EditGameDialog.h"
#include "games/ModuleNames.h"
#include "module/ModuleScreen.h"
#include "game/OpenGame.h"
#include "text/Text.h"
#include "game/ClusterState.h"
#include "ui/ListCursor.h"
#include "ui/ScreenKit.h"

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
    // Desktop terminals keep Ctrl-PgUp and Ctrl-PgDn for their tabs: the
    // Alt forms do the same.
    WriteColoured(48, 15, {{Cyan, "<CTRL-PgUp>"}, {LightGrey, " Move entry up"}});
    WriteColoured(50, 16, {{LightGrey, "one line in the list."}});
    WriteColoured(50, 17, {{LightGrey, "(or "}, {Cyan, "<ALT-PgUp>"}, {LightGrey, ")"}});
    WriteColoured(47, 18, {{Cyan, "<CTRL-PgDn>"}, {LightGrey, " Move entry down"}});
    WriteColoured(50, 19, {{LightGrey, "one line in the list."}});
    WriteColoured(50, 20, {{LightGrey, "(or "}, {Cyan, "<ALT-PgDn>"}, {LightGrey, ")"}});
    WriteColoured(43, 21, {{White, "WARNING:  BACKUP YOUR SAVED GAME"}});
    WriteColoured(43, 22, {{White, "          FILES BEFORE EDITING."}});
    WriteColoured(43, 24, {{Cyan, "<ESC>"}, {LightGrey, " to exit Tessaly"}});
    SetTextBackground(Blue);
}

namespace {
// The blank row under the title: a 24-row terminal leaves it out.
constexpr int GamesSpareRow = 2;

// What one run of the games screen works on: the list, what the tools
// remember from one game to the next (the last cluster's name, quantity and
// distance), what the run did to each saved game file (its backup and the
// journal of its changes), which outlasts the visits of its game, and the
// directory of the saved game file chosen last in an Add or Modify ("" until
// one is), where the next Add starts.
struct GamesSession {
    GameListState& Games;
    ClusterStateRecord Cluster;
    RunHistories Histories;
    std::string LastSaveDirectory;
};

// ---- Boxes on the right-half panel -----------------------------------------

enum class GamesMessage {
    SaveFileNotFound,
    SaveFileAliasUnresolved, // the stored path names an alias no entry claims, or two do
    BadModuleName,
    ListFull,
    NoFreeModuleName,
    UnlistedRecords,
    ListNotSaved,      // a change of the list could not be saved; it is kept in memory
    ListLostOnLeaving, // leaving, the list could not be saved
};

// The reason a file could not be written, as a line of the box.
MessageLine ReasonLine(int y, int dosError) { return {0, y, DosErrorMeaning(dosError) + "."}; }

// The rows of a box that say why the list of games was not saved: a
// GAMEDAT.TSL marked read-only is named as the cause, not the directory.
std::vector<MessageLine> ListNotSavedLines(int dosError) {
    if (IsReadOnlyFile(GameListFileName))
        return {{0, 6, "The list of games cannot be"}, {0, 7, "saved: GAMEDAT.TSL is read-only."},
                {0, 9, "Make the file writable to save it."}};
    return {{0, 6, "The list of games cannot be"}, {0, 7, "saved in this directory:"}, ReasonLine(8, dosError)};
}

// The box's inside, less a blank at either side.
constexpr int GamesBoxTextWidth = 35;

std::vector<MessageLine> MessageLinesOf(GamesMessage message, int dosError, std::string_view name) {
    // "You must M)odify the", with the command letter in cyan.
    const std::vector<MessageLine> mustModify = {
        {50, 12, "You must "}, {59, 12, "M", Cyan}, {60, 12, ")odify the"}, {50, 13, "information for this"}};
    std::vector<MessageLine> lines;
    switch (message) {
    case GamesMessage::SaveFileNotFound:
        lines = {{50, 6, "The SAVED GAME FILE"}, {53, 7, "was not found!"}};
        lines.insert(lines.end(), mustModify.begin(), mustModify.end());
        lines.insert(lines.end(), {{52, 14, "game and specify"}, {54, 15, "the correct"}, {52, 16, "SAVED GAME FILE."}});
        lines.push_back({0, 9, TailFitted(DisplayForm(name), GamesBoxTextWidth)}); // the path looked for
        break;
    case GamesMessage::SaveFileAliasUnresolved:
        lines = {{0, 6, "The path of the SAVED GAME FILE"}, {0, 7, "names no file, or more than one."}};
        lines.insert(lines.end(), mustModify.begin(), mustModify.end());
        lines.insert(lines.end(), {{0, 14, "game and choose the"}, {0, 15, "SAVED GAME FILE again."}});
        break;
    case GamesMessage::ListNotSaved:
    case GamesMessage::ListLostOnLeaving:
        if (dosError == ErrNotFlushed) {
            lines = {{0, 6, "The list of games is saved,"}, {0, 7, "but the disk did not"}, {0, 8, "confirm it."},
                     {0, 12, "It may not survive"}, {0, 13, "a power failure."}};
            break;
        }
        lines = ListNotSavedLines(dosError);
        if (message == GamesMessage::ListLostOnLeaving)
            lines.insert(lines.end(), {{0, 12, "The changes made to it"}, {0, 13, "in this run are lost."}});
        else
            lines.push_back({0, 12, "It is kept until you leave."});
        break;
    case GamesMessage::BadModuleName:
        lines = {{0, 6, "The MODULE FILE NAME"}, {0, 7, "of this game is not valid!"}};
        lines.insert(lines.end(), mustModify.begin(), mustModify.end());
        lines.insert(lines.end(), {{0, 14, "game and choose a"}, {0, 15, "MODULE FILE."}});
        break;
    case GamesMessage::ListFull:
        lines = {{0, 6, "The list is full!"},
                 {0, 8, "It holds 256 games."},
                 {0, 12, "Delete a game before"},
                 {0, 13, "adding another one."}};
        break;
    case GamesMessage::NoFreeModuleName:
        lines = {{0, 6, "No free MODULE FILE name!"},
                 {0, 8, "GAME001.MDL to GAME255.MDL"},
                 {0, 9, "are all taken."},
                 {0, 12, "Erase or rename some"},
                 {0, 13, "unused MODULE files."}};
        break;
    case GamesMessage::UnlistedRecords:
        lines = {{0, 6, "GAMEDAT.TSL holds more"},
                 {0, 7, "than 256 games!"},
                 {0, 9, "Only the first 256 are shown."},
                 {0, 10, "The others will be dropped"},
                 {0, 11, "when the list is saved."},
                 {0, 13, "Copy GAMEDAT.TSL now"},
                 {0, 14, "to keep them."}};
        break;
    }
    return lines;
}

// The box covers the help window, which comes back after the key. dosError
// says why a file could not be written; name is the saved game file's path
// that SaveFileNotFound names.
void ShowGamesError(GamesMessage message, int dosError = 0, std::string_view name = {}) {
    constexpr MessageBoxPlace RightPanel{41, 3, 79, 25, 55, 48, 24};
    ShowMessageBox(RightPanel, MessageLinesOf(message, dosError, name));
    GamesScreenHelp();
}

// A change of the list that could not be saved stays in memory; the user is
// told at once.
void TellWhenNotSaved(int saveError) {
    if (saveError) ShowGamesError(GamesMessage::ListNotSaved, saveError);
}

// ---- The list ---------------------------------------------------------------

// The name as a list row shows it: control bytes as blanks, padded to 30.
std::string ShownGameName(const GameRecord& game) { return PadRight(DisplayForm(game.GameName.Str()), 30); }

void DrawGameLine(const GameListState& games, int index) {
    WriteNumber(index + 1, 4);
    WriteText("  ");
    WriteText(ShownGameName(games.GameList[index]));
}

int BarY(const ListCursor& list) { return list.Sel - list.Top + 4; }

void DrawGameList(const GameListState& games) {
    if (games.GameCount == 0) return;
    const ListCursor& list = games.Cursor;
    SetTextBackground(Blue);
    SetTextColor(LightGrey);
    for (int r = 0; r < list.Shown; ++r) {
        GotoXY(3, r + 4);
        DrawGameLine(games, list.Top + r);
    }
    SetTextColor(White);
    GotoXY(3, BarY(list));
    WriteNumber(list.Sel + 1, 4);
    WriteText(" \x1A");
    WriteText(ShownGameName(games.GameList[list.Sel]));
    SetTextColor(LightGrey);
}

// ---- Delete ------------------------------------------------------------------

// The highlighted row, shown as the entry the question is about.
void DrawGameInQuestion(const GameListState& games) {
    SetTextBackground(Blue);
    SetTextColor(White);
    GotoXY(3, BarY(games.Cursor));
    WriteNumber(games.Cursor.Sel + 1, 4);
    WriteText("  ");
    SetTextColor(White + Blinking);
    WriteText(ShownGameName(games.GameList[games.Cursor.Sel]));
}

// The game's name stands under the question, on its free rows.
bool AskDeleteGame(const GameRecord& game) {
    SetTextBackground(Black);
    SetTextColor(LightGrey);
    DrawFrame(41, 3, 79, 25);
    DrawTitle(48, 3, "Delete Game From List");
    WriteAt(49, 12, "Do you wish to remove");
    WriteAt(48, 13, "this GAME from the list?");
    const std::string name = TrimRight(ShownGameName(game));
    WriteAt(60 - static_cast<int>(name.size() + 1) / 2, 10, White, name);
    SetTextColor(LightGrey);
    DrawYesNo(54, 15);
    bool yes = ReadYesNo();
    SetTextColor(LightGrey);
    GamesScreenHelp();
    return yes;
}

// Removes the highlighted game and keeps the bar on the game that took its
// place, or on the new last game.
void RemoveHighlightedGame(GameListState& games) {
    std::copy(games.GameList + games.Cursor.Sel + 1, games.GameList + games.GameCount,
              games.GameList + games.Cursor.Sel);
    --games.GameCount;
    games.Cursor.Count = games.GameCount;
    if (PlaceListCursorAfterDelete(games.Cursor)) TitleHeader(); // wipes the row no longer in use
}

// Only memory changes; the file follows when the screen is left or at the
// next Add or Modify.
void DeleteHighlightedGame(GamesSession& session) {
    GameListState& games = session.Games;
    DrawGameInQuestion(games);
    if (AskDeleteGame(games.GameList[games.Cursor.Sel])) RemoveHighlightedGame(games);
}

// ---- Reorder -----------------------------------------------------------------

// The bar moves with the game.
void MoveGameUp(GamesSession& session) {
    GameListState& games = session.Games;
    const int sel = games.Cursor.Sel;
    if (sel <= 0) return;
    std::swap(games.GameList[sel - 1], games.GameList[sel]);
    MoveListCursor(games.Cursor, ScanUp);
}

void MoveGameDown(GamesSession& session) {
    GameListState& games = session.Games;
    const int sel = games.Cursor.Sel;
    if (sel >= games.GameCount - 1) return;
    std::swap(games.GameList[sel], games.GameList[sel + 1]);
    MoveListCursor(games.Cursor, ScanDown);
}

// ---- Open, Add, Modify ---------------------------------------------------------

void RunModuleScreen(GamesSession& session, const GameRecord& game) {
    SetTextBackground(Black);
    SetWindow(1, 1, ScreenColumns, ScreenRows);
    ClearWindow();
    SetTextBackground(Blue);
    auto open = std::make_unique<OpenGame>(game);
    LendHistory(session.Histories, *open);
    ModuleScreen(*open, session.Cluster);
    TakeBackHistory(session.Histories, *open);
    SetSpareRow(GamesSpareRow);
    TitleHeader();
    GamesScreenHelp();
}

// A module name from GAMEDAT.TSL is opened only as a bare NAME.MDL in the
// start-up directory; any other name is refused before the module screen. A
// saved game file that may not be written opens for viewing (the module
// screen says so).
void OpenHighlightedGame(GamesSession& session) {
    const GameListState& games = session.Games;
    const GameRecord& game = games.GameList[games.Cursor.Sel];
    const int saveFile = CheckSaveFileOpens(game);
    if (saveFile == ErrAliasUnresolved)
        ShowGamesError(GamesMessage::SaveFileAliasUnresolved);
    else if (saveFile != DosOk)
        ShowGamesError(GamesMessage::SaveFileNotFound, 0, SaveFilePath(game));
    else if (!IsBareModuleName(game.ModuleFileName.Str()))
        ShowGamesError(GamesMessage::BadModuleName);
    else
        RunModuleScreen(session, game);
}

// Where the picker starts for a new game: the directory chosen last in this
// run, else the start-up directory, which may hold the saves (or the
// root of its drive, should its path be too long to store).
std::string NewGameSaveDirectory(const GamesSession& session) {
    if (!session.LastSaveDirectory.empty()) return session.LastSaveDirectory;
    const std::string& home = HomeDirectory();
    return static_cast<int>(home.size()) <= MaxDosPath ? home : home.substr(0, 2);
}

void AddGame(GamesSession& session) {
    GameListState& games = session.Games;
    if (games.GameCount >= MaxGames) return ShowGamesError(GamesMessage::ListFull);
    std::string module = FreeModuleName(games);
    if (module.empty()) return ShowGamesError(GamesMessage::NoFreeModuleName);
    GameRecord game{};
    game.GameName.Set("Game name");
    game.SaveDirectory.Set(NewGameSaveDirectory(session));
    game.SaveFileName.Set("");
    game.ModuleFileName.Set(module);
    if (EditGameDialog(game) == Outcome::Done) {
        session.LastSaveDirectory = game.SaveDirectory.Str();
        TellWhenNotSaved(AppendGame(games, game));
    }
    GamesScreenHelp();
}

void ModifyHighlightedGame(GamesSession& session) {
    GameListState& games = session.Games;
    GameRecord game = games.GameList[games.Cursor.Sel];
    if (EditGameDialog(game) == Outcome::Done) {
        session.LastSaveDirectory = game.SaveDirectory.Str();
        games.GameList[games.Cursor.Sel] = game;
        TellWhenNotSaved(SaveGameList(games));
    }
    GamesScreenHelp();
}

// ---- Entering and leaving ------------------------------------------------------

void EnterGamesScreen(GameListState& games) {
    SetSpareRow(GamesSpareRow);
    games.Cursor = ListCursor{0, 0, std::min(games.GameCount, GameListRowsMax), games.GameCount};
    GamesScreenHelp();
    TitleHeader();
    if (games.UnlistedRecords > 0) {
        DrawGameList(games);
        ShowGamesError(GamesMessage::UnlistedRecords);
        games.UnlistedRecords = 0; // told once
    }
}

// The list in memory is the master copy: it is written whole, or the file
// is erased when no game is left. A list that cannot be saved is not kept
// silently: the user is told before the program ends.
void LeaveGamesScreen(const GameListState& games) {
    if (const int error = SaveGameList(games)) ShowGamesError(GamesMessage::ListLostOnLeaving, error);
}

// The commands by their keys (letters in either case), and whether they
// need a game to work on; on an empty list the key does nothing. The keys
// that move the bar come before the table.
struct GamesKey {
    KeyName Key;
    bool NeedsGame;
    void (*Command)(GamesSession&);
};
constexpr GamesKey GamesKeys[] = {
    {ScanKey(ScanDel), true, DeleteHighlightedGame},
    {ScanKey(ScanCtrlPgUp), false, MoveGameUp},
    {ScanKey(ScanCtrlPgDn), false, MoveGameDown},
    {CharKey(KeyEnter), true, OpenHighlightedGame},
    {LetterKey('A'), false, AddGame},
    {LetterKey('M'), true, ModifyHighlightedGame},
};

void DoGamesKey(GamesSession& session, KeyEvent key) {
    if (IsExtended(key) && MoveListCursor(session.Games.Cursor, key.Scan)) return;
    const GamesKey* command = KeyTableRow(GamesKeys, key);
    if (command && (!command->NeedsGame || session.Games.GameCount > 0)) command->Command(session);
}
} // namespace

void GamesScreen(GameListState& games, const BackupSettings& backups) {
    GamesSession session{games, ClusterStateRecord{}, RunHistories{backups, {}}, ""};
    EnterGamesScreen(games);
    for (;;) {
        DrawGameList(games);
        const KeyEvent key = ReadKeyEvent();
        if (key.Char == KeyEsc) break;
        DoGamesKey(session, key);
    }
    LeaveGamesScreen(games);
}
