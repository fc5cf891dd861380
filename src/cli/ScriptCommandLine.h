#pragma once
// The command line of the commands for scripts, read into a plain record
// before anything is opened: which command, its operands, the output shape,
// and the files that name the game when the games list does not.
#include <string>
#include <string_view>
#include <vector>

// Exit statuses of the commands for scripts.
constexpr int ScriptDone = 0;
constexpr int ScriptCheckFailed = 1;  // a checksum rule does not hold
constexpr int ScriptRefused = 2;      // a wrong command line, or a value or row refused
constexpr int ScriptNotFound = 3;     // a game, a variable or a file not found
constexpr int ScriptFileError = 4;    // a file could not be read or written

enum class ScriptAction { List, Get, Set, Export, Import, Check, Fix };
enum class OutputShape { Plain, Csv, Json };

// Invariants: Error is empty, or one line saying what is wrong with the
// command line (the rest then means nothing). ByFiles: the game is named by
// SaveFile and ModuleFile (SaveFile may be empty for --export), and
// Operands hold no GAME; otherwise Game is the first operand as typed.
struct ScriptLine {
    ScriptAction Action = ScriptAction::List;
    OutputShape Shape = OutputShape::Plain;
    std::string Format = "text"; // of --export
    bool ByFiles = false;
    std::string SaveFile;   // host paths as typed
    std::string ModuleFile;
    std::string Game;
    std::vector<std::string> Operands; // after GAME: names, values, the import file
    bool NoBackup = false;
    std::string Error;
};

// Whether the arguments ask for one of these commands (rather than the
// screens): one of --list --get --set --export --import --check --fix
// stands before any "--".
bool IsScriptCommandLine(const std::vector<std::string_view>& arguments);
ScriptLine ParseScriptLine(const std::vector<std::string_view>& arguments);

// The formats --export writes.
bool IsExportFormat(std::string_view format);
