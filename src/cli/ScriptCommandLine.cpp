// Reading the command line of the commands for scripts: options anywhere
// before "--", each command with the operands it takes.
#include "cli/ScriptCommandLine.h"

#include "text/Text.h"

namespace {
// Pairs a command flag with the action it selects.
struct CommandRule {
    std::string_view Name;
    ScriptAction Action;
};
// A command must match the whole argument, so "--get=x" is not read as --get; it falls through to
// the option checks and is refused as unknown.
constexpr CommandRule Commands[] = {
    {"--list", ScriptAction::List},     {"--get", ScriptAction::Get},     {"--set", ScriptAction::Set},
    {"--export", ScriptAction::Export}, {"--import", ScriptAction::Import}, {"--check", ScriptAction::Check},
    {"--fix", ScriptAction::Fix},
};

const CommandRule* FindCommand(std::string_view name) {
    for (const CommandRule& rule : Commands)
        if (rule.Name == name) return &rule;
    return nullptr;
}

constexpr std::string_view ExportFormats[] = {"text", "csv", "json", "hexpat", "ksy"};

// Only the first error is kept, and later calls do nothing. The message therefore names the
// earliest problem found.
void Refuse(ScriptLine& line, std::string why) {
    if (line.Error.empty()) line.Error = std::move(why) + " (see tessaly --help)";
}

// The options that take a value, as "--save FILE" or "--save=FILE".
std::string* ValueOption(ScriptLine& line, std::string_view name) {
    if (name == "--save") return &line.SaveFile;
    if (name == "--module") return &line.ModuleFile;
    if (name == "--format") return &line.Format;
    return nullptr;
}

// Reads one option at arguments[i] (moving i past a value it takes).
void TakeOption(ScriptLine& line, const std::vector<std::string_view>& arguments, size_t& i, bool& haveCommand,
                bool& haveShape, bool& haveFormat) {
    const std::string_view argument = arguments[i];
    // name is the part before '=', so "--save=A.SAV" names "--save". Commands and flags are
    // compared with the whole argument.
    const size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    if (const CommandRule* command = FindCommand(argument)) {
        // A second command is an error, even the same one repeated.
        if (haveCommand) return Refuse(line, "only one command may be given, not also " + std::string(argument));
        line.Action = command->Action;
        haveCommand = true;
    } else if (argument == "--json" || argument == "--csv") {
        if (haveShape) return Refuse(line, "only one of --json and --csv may be given");
        line.Shape = argument == "--json" ? OutputShape::Json : OutputShape::Csv;
        haveShape = true;
    } else if (argument == "--no-backup") {
        line.NoBackup = true;
    } else if (std::string* value = ValueOption(line, name)) {
        // The "=" form takes the rest even when it is empty, which the check below refuses. The
        // spaced form takes the next argument whatever it looks like, even "--get".
        if (equals != std::string_view::npos) {
            *value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            *value = arguments[++i];
        } else {
            return Refuse(line, "option " + std::string(name) + " needs a value");
        }
        if (value->empty()) return Refuse(line, "option " + std::string(name) + " needs a value");
        // haveFormat is set only after a non-empty value was stored.
        if (name == "--format") haveFormat = true;
    } else {
        Refuse(line, "unknown option '" + PrintableText(argument) + "'");
    }
}

// The operands each command takes, once the game has been taken off.
void CheckOperands(ScriptLine& line, bool haveShape, bool haveFormat) {
    // This runs after TakeGame has removed the game, so n counts only the operands after it.
    const size_t n = line.Operands.size();
    switch (line.Action) {
    case ScriptAction::List:
        if (line.ByFiles || n != 0) Refuse(line, "--list takes no game");
        break;
    case ScriptAction::Get: break;
    case ScriptAction::Set:
        // Operands must come in pairs. Four operands make two NAME VALUE pairs, and three are
        // refused.
        if (n == 0 || n % 2 != 0) Refuse(line, "--set needs a NAME and a VALUE for each variable");
        break;
    case ScriptAction::Export:
        if (n != 0) Refuse(line, "--export takes only the game");
        // The format is checked for --export alone, so the default "text" always passes when
        // --format is not given.
        if (!IsExportFormat(line.Format))
            Refuse(line, "--format must be text, csv, json, hexpat or ksy, not '" + PrintableText(line.Format) + "'");
        break;
    case ScriptAction::Import:
        if (n != 1) Refuse(line, "--import needs the game and one FILE");
        break;
    case ScriptAction::Check:
    case ScriptAction::Fix:
        if (n != 0) Refuse(line, "--check and --fix take only the game");
        break;
    }
    // --json and --csv are accepted only with --list and --get.
    if (haveShape && line.Action != ScriptAction::List && line.Action != ScriptAction::Get)
        Refuse(line, "--json and --csv go with --list and --get (--export has --format)");
    if (haveFormat && line.Action != ScriptAction::Export) Refuse(line, "--format goes with --export");
}

// The game: the first operand, unless the files name it.
void TakeGame(ScriptLine& line) {
    // Either path makes the game named by files. The checks below then ask for the other path,
    // except that --export may omit --save.
    const bool byFiles = !line.SaveFile.empty() || !line.ModuleFile.empty();
    if (byFiles) {
        line.ByFiles = true;
        if (line.ModuleFile.empty()) Refuse(line, "--save needs --module too");
        if (line.SaveFile.empty() && line.Action != ScriptAction::Export)
            Refuse(line, "--module needs --save too");
        if (line.Action == ScriptAction::List) Refuse(line, "--list takes no game");
        return;
    }
    // --list takes no game, and any operands it has are refused in CheckOperands.
    if (line.Action == ScriptAction::List) return;
    if (line.Operands.empty()) return Refuse(line, "name the game (see tessaly --list), or give --save and --module");
    // The first operand becomes the game and is removed, so Operands then hold only what follows
    // it.
    line.Game = line.Operands.front();
    line.Operands.erase(line.Operands.begin());
}
} // namespace

bool IsExportFormat(std::string_view format) {
    for (std::string_view known : ExportFormats)
        if (known == format) return true;
    return false;
}

// A command word after "--" is an operand, so it does not make this a command line for scripts.
bool IsScriptCommandLine(const std::vector<std::string_view>& arguments) {
    for (std::string_view argument : arguments) {
        if (argument == "--") return false;
        if (FindCommand(argument)) return true;
    }
    return false;
}

ScriptLine ParseScriptLine(const std::vector<std::string_view>& arguments) {
    ScriptLine line;
    bool haveCommand = false, haveShape = false, haveFormat = false, optionsEnded = false;
    // The loop stops at the first error, so later arguments are not read.
    for (size_t i = 0; i < arguments.size() && line.Error.empty(); ++i) {
        const std::string_view argument = arguments[i];
        // Only the first "--" ends the options; anything after it, another "--" included, is an
        // operand. A lone "-" is an operand too.
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && argument.size() > 1 && argument.front() == '-' &&
                   !(argument[1] >= '0' && argument[1] <= '9')) {
            // A negative number is a value, not an option.
            TakeOption(line, arguments, i, haveCommand, haveShape, haveFormat);
        } else {
            line.Operands.emplace_back(argument);
        }
    }
    if (!line.Error.empty()) return line;
    // TakeGame must run before CheckOperands so the operand counts exclude the game, and
    // CheckOperands runs only if TakeGame refused nothing.
    if (!haveCommand) {
        Refuse(line, "no command given");
        return line;
    }
    TakeGame(line);
    if (line.Error.empty()) CheckOperands(line, haveShape, haveFormat);
    return line;
}
