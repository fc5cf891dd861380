#pragma once
// The list of games: the game record, the list in memory and its file
// GAMEDAT.TSL in the start-up directory, a plain copy of the records; the
// games screen and the dialog that adds or modifies a game.
#include <string>
#include <string_view>

#include "fs/FixedText.h"

// 125 bytes, the same in memory and in the file. The bytes after each text
// are zeros.
struct GameRecord {
    FixedText<30> GameName;
    FixedText<67> SaveDirectory; // drive and directory, no trailing backslash ("C:" for the root)
    FixedText<12> SaveFileName;
    FixedText<12> ModuleFileName; // NAME.MDL in the start-up directory
};
static_assert(sizeof(GameRecord) == 125);

constexpr int MaxGames = 256;
constexpr int GameListRowsMax = 21; // rows of the games list on the screen
constexpr std::string_view GameListFileName = "GAMEDAT.TSL";

// Invariants: GameList[0 .. GameCount-1] are the games in the order shown.
// While the games screen runs, GameListRows = min(GameCount, 21),
// 0 <= GameBarRow < GameListRows and 0 <= GameListTop <= GameCount -
// GameListRows (all 0 for an empty list), so the highlighted game
// GameListTop + GameBarRow exists.
struct GameListState {
    GameRecord GameList[MaxGames];
    int GameCount;
    GameRecord EditedGame; // scratch record of the games screen and its dialog
    int CurrentGame;       // index of the highlighted (or open) game
    int GameListTop;       // the game on the first list row
    int GameBarRow;        // list row of the highlight bar, from 0
    int GameListRows;      // list rows in use
    int UnlistedRecords;   // records of GAMEDAT.TSL beyond the 256 loaded
};
extern GameListState Games;

void ResetGameListState();

// Reads GAMEDAT.TSL from the current directory: the first 256 records, the
// rest counted in UnlistedRecords. A file that is not a whole number of
// records stops the program with a run-time error and is left as it is.
void LoadGameList();
// Writes GameList[0 .. GameCount-1] as the whole file, atomically.
void SaveGameList();

void GamesScreen();
// Puts EditedGame at the end of the list and saves the list; the view moves
// down one row and the bar goes to the last row.
void AppendEditedGame();
void TitleHeader();
void DrawGameLine(int index);
void GamesScreenHelp();

// The Add/Edit game dialog: edits EditedGame in three steps (name, module
// file, saved game file). LastKey.Char is 27 when the user left it with Esc.
void EditGameDialog();
void ChooseModuleFile();
void DrawModuleChooser();
void ChooseSaveFile();

// A module name as the user may type it: letters, digits and the characters
// @ ` ! # $ % & ' ( ) - . ^ _ { } ~; the first dot neither first nor after
// position 9; a dot in a name longer than 8.
bool ValidModuleName(std::string_view name);
// The name with its extension made ".MDL" (the name must be valid).
std::string WithModuleExtension(std::string_view name);
// True for NAME.MDL with a valid name of 1 to 8 characters: the only module
// names that are opened, so a stored name can never reach another directory
// or another kind of file.
bool IsBareModuleName(std::string_view name);
// The first of GAME001.MDL .. GAME255.MDL that no file in the current
// directory has (read-only included) and no game in the list uses; empty
// when all are taken.
std::string FreeModuleName();
