#pragma once
// The game a command for scripts works on, found by its name or number in
// the games list or given by its two files, with its module read and its
// saved game file open, or the one line that says why not.
#include <memory>
#include <string>

#include "cli/ScriptCommandLine.h"
#include "game/OpenGame.h"
#include "game/VariableTable.h"

// Invariants: Game is set once a game was found. ModulePath is the DOS path
// of its module file, ModuleShown how messages name it; ModuleFound says
// whether the file is there. Table holds the module's records (values only
// after ReadSaveAndValues). While SaveOpen, Game->SaveFile is open and
// SaveFileSize set.
struct ScriptGame {
    std::unique_ptr<OpenGame> Game;
    std::string ModulePath;
    std::string ModuleShown;
    bool ModuleFound = false;
    std::unique_ptr<VariableTable> Table = std::make_unique<VariableTable>();
    bool SaveOpen = false;
    ~ScriptGame();
};

// Why a step failed: an exit status and one line (without "tessaly: ").
struct ScriptFailure {
    int Status = ScriptDone;
    std::string Why;
    bool Failed() const { return Status != ScriptDone; }
};

// The games of GAMEDAT.TSL in the current directory, as --list shows them.
struct ListedGames {
    GameRecord List[MaxGames]{};
    int Count = 0;
};
ScriptFailure ReadListedGames(ListedGames& games);

// Finds the game of the command line and reads its module (a module file
// not there is an empty module when moduleMayBeNew, else not found).
ScriptFailure FindScriptGame(const ScriptLine& line, ScriptGame& game, bool moduleMayBeNew);
// Opens the saved game file (for reading and writing where it may be
// written); no value is read yet.
ScriptFailure OpenScriptSave(ScriptGame& game);
// OpenScriptSave, and every variable's value read.
ScriptFailure ReadSaveAndValues(ScriptGame& game);
// The saved game file's DOS path as messages show it.
std::string SaveShown(const ScriptGame& game);
// How a failed open or read of a file is told: not there (3) or not
// readable (4).
ScriptFailure FileFailure(const std::string& shown, int dosError, std::string_view what);
