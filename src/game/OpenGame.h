#pragma once
// The game the user has opened: a copy of its record, its saved game file and
// what stays with it while it is open (the split screen's second file, the
// last Find, the places of the last V and the type M offers). The games screen builds one when a game is opened; the module
// screen, the tools screen and every tool command work on it by reference,
// and it is gone when the game is closed.
#include <cstdint>
#include <string>

#include "fs/FileSystem.h"
#include "game/GameRecord.h"
#include "game/SearchState.h"
#include "game/ValueChangesState.h"

// Invariants: SaveFile is open for reading and writing while the module
// screen runs. SaveFileSize is the size of the saved game file, or while
// SplitScreen the smaller of the two files' sizes, so that every offset the
// module and the tools reach exists in both. SecondFile is open, for reading
// only, exactly while SplitScreen; SecondFileName is kept between splits so
// that the next Split offers it.
struct OpenGame {
    explicit OpenGame(const GameRecord& game) : Game(game) {}

    GameRecord Game;
    DosFile SaveFile;
    int32_t SaveFileSize = 0;
    bool SplitScreen = false;
    DosFile SecondFile;
    std::string SecondFileName;
    SearchStateRecord Search;
    ValueChangesRecord ValueChanges;
    OfferedTypeRecord OfferedType;
};

// The game's files: the module by its bare name in the start-up directory,
// the saved game file by its directory and name.
std::string ModuleFileName(const OpenGame& game);
std::string SaveFilePath(const OpenGame& game);

// The one way bytes go into the saved game file: a value typed on the module
// screen and a byte altered in the tools both end here. The bytes must lie
// inside the file; the file never changes size.
void WriteSaveBytes(OpenGame& game, int64_t offset, const void* bytes, int64_t count);

// Closes the saved game file and the second file, whichever are open; the
// screen is no longer split.
void CloseGameFiles(OpenGame& game);
