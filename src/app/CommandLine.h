#pragma once
// The command line and the checks made before the terminal is touched. Each
// is a plain function over what it is given (the arguments, the facts about
// the terminal), so that the tests need neither a terminal nor a process.
#include <string>
#include <string_view>
#include <vector>

#include "text/Text.h" // PrintableText

// The program's version: the one place that names it.
constexpr std::string_view TessalyVersion = "1.0";

// Exit statuses of a start that goes no further.
constexpr int ExitUsage = 2;       // a wrong command line or DIR
constexpr int ExitNoTerminal = 1;  // no terminal Tessaly can draw on

enum class StartAction {
    Edit,        // run the screens
    ShowHelp,    // print HelpText() and end with 0
    ShowVersion, // print VersionText() and end with 0
    Refuse,      // print Error on standard error and end with ExitUsage
};

// What the command line asked for.
// Invariants: Error is empty unless Action is Refuse, and is one line then;
// Directory is empty unless Action is Edit and a DIR was given.
struct CommandLine {
    StartAction Action = StartAction::Edit;
    std::string Directory; // DIR as typed; empty: the current directory
    std::string Error;     // "tessaly: ..." without a newline
    bool NoBackup = false; // --no-backup: saved game files are changed without a backup
};

// The environment variable that turns backups off as --no-backup does.
constexpr std::string_view NoBackupVariable = "TESSALY_NO_BACKUP";
// Whether saved game files are backed up before their first change: yes,
// unless --no-backup was given or the variable is set (the value of the
// environment's entry, nullptr when unset) and not empty.
bool BackupsWanted(const CommandLine& line, const char* noBackupValue);

// Reads the arguments after the program's name, left to right. Options
// stand in a table, one row each; --help and --version end the reading;
// "--" makes every later argument a DIR.
CommandLine ParseCommandLine(const std::vector<std::string_view>& arguments);
CommandLine ParseCommandLine(int argc, const char* const* argv);

// Usage, the keys of every screen, files and environment: at most 24 lines
// of at most 80 columns, so that it fits one screen.
std::string HelpText();
std::string VersionText();

// What is known of the terminal before any escape sequence is written.
struct TerminalFacts {
    bool InputIsTerminal;
    bool OutputIsTerminal;
    bool TermSet;          // TERM is set and not empty
    std::string TermName;  // as set
    bool TermKnown;        // a terminal description exists for it
    bool CanMoveCursor;    // the description can address the cursor (cup)
};

// Why Tessaly cannot draw its screens there, as one line for standard error;
// empty when it can.
std::string TerminalRefusal(const TerminalFacts& facts);


// Why DIR cannot be the start-up directory, given the errno of the failed
// change into it, as one line for standard error.
std::string DirectoryRefusal(std::string_view directory, int error);
