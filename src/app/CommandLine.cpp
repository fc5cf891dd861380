// The command line: its options and directory, the help and version texts,
// whether backups are wanted, and why a terminal is refused.
#include "app/CommandLine.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
// Every Refuse message ends with this, so a wrong command line prints as one line such as
// "tessaly: DIR is empty (see tessaly --help)".
constexpr std::string_view SeeHelp = " (see tessaly --help)";

// These are the Apply functions of the Options rows; each only sets one field of CommandLine.
void AskForHelp(CommandLine& line) { line.Action = StartAction::ShowHelp; }
void AskForVersion(CommandLine& line) { line.Action = StartAction::ShowVersion; }
void TurnBackupsOff(CommandLine& line) { line.NoBackup = true; }

// One row for each option. An option that only sets a flag of CommandLine
// adds a field there and a row here.
struct OptionRule {
    std::string_view Name;
    void (*Apply)(CommandLine&);
    bool EndsReading; // nothing after it matters
};
// FindOption returns the first row whose Name equals the option exactly, so "-h" and "--help" are
// two rows that share one Apply.
constexpr OptionRule Options[] = {
    {"--help", AskForHelp, true},
    {"-h", AskForHelp, true},
    {"--version", AskForVersion, true},
    {"--no-backup", TurnBackupsOff, false},
};

// Returns a pointer into the static Options table, or nullptr when no row's Name matches.
const OptionRule* FindOption(std::string_view name) {
    for (const OptionRule& rule : Options)
        if (rule.Name == name) return &rule;
    return nullptr;
}

// Clears Directory because the header requires it to be empty unless Action is Edit; the argument
// text reaches Error only through PrintableText.
void Refuse(CommandLine& line, std::string message) {
    line.Action = StartAction::Refuse;
    line.Directory.clear();
    line.Error = "tessaly: " + std::move(message) + std::string(SeeHelp);
}

// A lone "-" is not an option: it is shorter than two characters, so ParseCommandLine takes it as
// a DIR.
bool LooksLikeOption(std::string_view argument) {
    return argument.size() > 1 && argument.front() == '-';
}

// Takes one DIR; false when there is one already.
bool TakeDirectory(CommandLine& line, std::string_view argument, bool& haveDirectory) {
    // The second DIR refuses the whole line; for "a b", Error names 'b'.
    if (haveDirectory) {
        Refuse(line, "only one DIR may be given, not also '" + PrintableText(argument) + "'");
        return false;
    }
    // An empty argument (typed as "") never looks like an option, so it always arrives here and is
    // refused.
    if (argument.empty()) {
        Refuse(line, "DIR is empty");
        return false;
    }
    line.Directory = argument;
    haveDirectory = true;
    return true;
}

// Applies one option; false when the reading ends with it.
bool TakeOption(CommandLine& line, std::string_view argument) {
    // Without '=', find returns npos and substr keeps the whole argument; for "--help=x", name is
    // "--help", shorter than the argument, so it is refused as taking no value.
    std::string_view name = argument.substr(0, argument.find('='));
    const OptionRule* rule = FindOption(name);
    if (rule == nullptr) {
        Refuse(line, "unknown option '" + PrintableText(argument) + "'");
        return false;
    }
    if (name.size() != argument.size()) {
        Refuse(line, "option " + std::string(name) + " takes no value");
        return false;
    }
    rule->Apply(line);
    // Keeps the Directory invariant when a DIR came first: "dir --help" shows help with Directory
    // empty.
    if (rule->EndsReading) line.Directory.clear();
    // Returning false stops ParseCommandLine's loop, so "--help --bogus" shows help and never sees
    // the unknown option.
    return !rule->EndsReading;
}
} // namespace

// Arguments are read left to right, and the first refusal or ending option stops the reading.
CommandLine ParseCommandLine(const std::vector<std::string_view>& arguments) {
    CommandLine line;
    bool haveDirectory = false;
    bool optionsEnded = false;
    for (std::string_view argument : arguments) {
        // Only the first "--" is dropped; once optionsEnded is set, a later "--" fails this test
        // and is taken as a DIR.
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            continue;
        }
        // After "--", even "-x" goes to TakeDirectory.
        bool read = !optionsEnded && LooksLikeOption(argument)
                        ? TakeOption(line, argument)
                        : TakeDirectory(line, argument, haveDirectory);
        // Stopping at the first false keeps Error to the single message of the first problem.
        if (!read) break;
    }
    return line;
}

// Skips argv[0], the program's name; Directory is copied into a std::string, so it does not point
// into argv.
CommandLine ParseCommandLine(int argc, const char* const* argv) {
    std::vector<std::string_view> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    return ParseCommandLine(arguments);
}

// The header promises at most 24 lines of at most 80 columns, so an edit here must still fit one
// screen.
std::string HelpText() {
    return "Usage: tessaly [--no-backup] [DIR]   edit saved game files on an 80 x 25 screen\n"
           "       tessaly --help | --version\n"
           "In DIR (default: .) GAMEDAT.TSL lists the games, NAME.MDL holds a game's\n"
           "variables, NAME.LST is a listing; changes are written at once, after a copy\n"
           "of the saved game file goes to DIR/BACKUPS (the last 10; --no-backup: none).\n"
           "Games   arrows PgUp PgDn Home End move   Enter open   A add   M modify\n"
           "        Del delete   Ctrl-PgUp/PgDn (or Alt-) move the game   Esc quit\n"
           "Module  Enter change the value   M modify   Del delete   Alt-P listing\n"
           "        T tools   Alt-Backspace or Z undo   Y redo   Esc back\n"
           "Tools   arrows PgUp PgDn Home End Ctrl-Left/Right move   F find   R repeat F/V\n"
           "        M make a variable   Ins a cluster   D width   G go to   A alter\n"
           "        S split   U unsplit   C next difference   Z/Y undo/redo   Esc back\n"
           "        V while split: where a number changed (R steps on)   I inspect bytes\n"
           "Picker  Enter choose   N/S/T sort by name/size/time   C drive   Esc cancel\n"
           "Fields  Enter accept   Esc cancel   Home End Left Right Del Backspace edit\n"
           "Scripts, no terminal (GAME: name or number in --list, or --save F --module F):\n"
           "  --list [--json|--csv]                        tessaly --list --csv\n"
           "  --get [--json|--csv] GAME [NAME...]          tessaly --get \"Ultima V\" Gold\n"
           "  --set GAME NAME VALUE [NAME VALUE...]        tessaly --set 1 Gold 30000\n"
           "  --export GAME [--format text|csv|json|hexpat|ksy]   tessaly --export 1\n"
           "  --import GAME FILE (text, csv, \"@ OFFSET\" table)  tessaly --import 1 u5.txt\n"
           "  --check GAME | --fix GAME  checksum rules of NAME.RUL  tessaly --check 1\n"
           "Environment: TERM, LC_ALL/LC_CTYPE/LANG (UTF-8: PC glyphs), LC_TIME (date\n"
           "order), TESSALY_NO_BACKUP (as --no-backup). More in tessaly(1).\n";
}

bool BackupsWanted(const CommandLine& line, const char* noBackupValue) {
    // Either --no-backup or a non-empty variable turns backups off; an empty value counts as
    // unset, so TESSALY_NO_BACKUP="" keeps backups while any other value, even "0", stops them.
    return !line.NoBackup && (noBackupValue == nullptr || *noBackupValue == '\0');
}

std::string VersionText() { return "tessaly " + std::string(TessalyVersion) + "\n"; }

std::string TerminalRefusal(const TerminalFacts& facts) {
    constexpr std::string_view Needs = "; Tessaly needs a full-screen terminal";
    // The checks run in this order because ReadTerminalFacts stops early and leaves the later
    // facts false; the first failing one gives the message.
    if (!facts.InputIsTerminal)
        return "tessaly: standard input is not a terminal" + std::string(Needs);
    if (!facts.OutputIsTerminal)
        return "tessaly: standard output is not a terminal" + std::string(Needs);
    if (!facts.TermSet)
        return "tessaly: TERM is not set; set it to the terminal's type, such as xterm-256color";
    std::string type = "\"" + PrintableText(facts.TermName) + "\"";
    if (!facts.TermKnown)
        return "tessaly: the terminal type " + type + " is not known here (no terminfo entry)";
    if (!facts.CanMoveCursor)
        return "tessaly: the terminal type " + type + " cannot move the cursor" + std::string(Needs);
    return "";
}

std::string DirectoryRefusal(std::string_view directory, int error) {
    std::string dir = PrintableText(directory);
    // ENOENT and ENOTDIR get their own wording; any other errno, such as EACCES, is described
    // through strerror.
    switch (error) {
    case ENOENT: return "tessaly: " + dir + ": no such directory";
    case ENOTDIR: return "tessaly: " + dir + ": not a directory";
    default: return "tessaly: cannot start in " + dir + ": " + std::strerror(error);
    }
}
