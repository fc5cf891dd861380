// The commands for scripts: --list, --get, --set, --export and --import,
// each a procedure over the command line that returns its exit status.
#include "cli/ScriptCommands.h"

#include <cstdio>
#include <map>
#include <optional>

#include "cli/ExportModule.h"
#include "cli/ImportModule.h"
#include "cli/ScriptCommandLine.h"
#include "cli/ScriptFormats.h"
#include "cli/ScriptGame.h"
#include "fs/FileSystem.h"
#include "game/Backups.h"
#include "game/ChecksumRules.h"
#include "game/GameChecksums.h"
#include "game/SaveGuard.h"
#include "game/ValueCodec.h"
#include "text/Cp437.h"
#include "text/Text.h"

namespace {
// Records a failure: its line on standard error; the status of the first
// failure stands.
void Tell(ScriptOutcome& outcome, const ScriptFailure& failure) {
    // Every failure is appended to Err, but only the first sets Status. A ScriptNotFound followed
    // by a ScriptRefused exits with 3.
    outcome.Err += "tessaly: " + failure.Why + "\n";
    if (outcome.Status == ScriptDone) outcome.Status = failure.Status;
}

std::string Utf8(std::string_view codes) { return Cp437ToUtf8(codes); }

// ---- --list ----------------------------------------------------------------

bool ModuleThere(const GameRecord& game) {
    // The module counts as there when its file in the home directory opens for reading. It is
    // closed at once.
    DosFile file;
    AssignFile(file, InHomeDirectory(game.ModuleFileName.Str()));
    if (TryOpenFileForReading(file, 1) != DosOk) return false;
    CloseFile(file);
    return true;
}

std::string YesNo(bool yes) { return yes ? "yes" : "no"; }

// One line or record is written for each listed game, in list order, numbered from 1. Each game's
// module and save file are probed as they are listed.
void ListGames(const ScriptLine& line, ScriptOutcome& outcome) {
    auto games = std::make_unique<ListedGames>();
    // A missing list file is ScriptNotFound and prints as an empty list. Any other failure is told
    // and nothing is printed.
    if (ScriptFailure f = ReadListedGames(*games); f.Failed()) {
        // No list is an empty list: nothing has been added yet.
        if (f.Status != ScriptNotFound) return Tell(outcome, f);
    }
    std::string& out = outcome.Out;
    if (line.Shape == OutputShape::Csv) out += CsvRow({"number", "name", "module", "module_found", "save", "save_found"});
    if (line.Shape == OutputShape::Json) out += "[";
    for (int i = 0; i < games->Count; ++i) {
        const GameRecord& game = games->List[i];
        const std::string number = std::to_string(i + 1), name = Utf8(game.GameName.Str());
        const std::string module = Utf8(game.ModuleFileName.Str()), save = Utf8(SaveFilePath(game));
        const bool moduleThere = ModuleThere(game), saveThere = CheckSaveFileOpens(game) == DosOk;
        switch (line.Shape) {
        case OutputShape::Plain:
            out += number + "\t" + name + "\t" + module + (moduleThere ? "" : " (missing)") + "\t" + save +
                   (saveThere ? "" : " (missing)") + "\n";
            break;
        case OutputShape::Csv:
            out += CsvRow({number, name, module, YesNo(moduleThere), save, YesNo(saveThere)});
            break;
        case OutputShape::Json:
            // A comma goes before each object after the first. An empty list therefore prints as
            // "[]" and a full one as a bracketed, line-separated array.
            out += std::string(i ? "," : "") + "\n  {\"number\": " + number + ", \"name\": " + JsonString(name) +
                   ", \"module\": " + JsonString(module) + ", \"module_found\": " + (moduleThere ? "true" : "false") +
                   ", \"save\": " + JsonString(save) + ", \"save_found\": " + (saveThere ? "true" : "false") + "}";
            break;
        }
    }
    if (line.Shape == OutputShape::Json) out += games->Count ? "\n]\n" : "]\n";
}

// ---- finding variables ---------------------------------------------------------

// The variable a typed name (UTF-8) names: the one of exactly that name,
// else the one of that name in either case. A name that two variables
// share is refused, as is one of no variable.
ScriptFailure FindVariable(const VariableTable& table, const std::string& typed, int& index) {
    // A name the PC character set cannot hold cannot match any variable, so it is reported as not
    // found.
    const std::optional<std::string> name = Utf8ToCp437(typed);
    const std::string shown = "'" + PrintableText(typed) + "'";
    if (!name) return {ScriptNotFound, "no variable " + shown + " in the module"};
    // The exact pass runs first, so "Gold" finds "Gold" even if "GOLD" also exists. The case-blind
    // pass runs only when no exact match was found. In either pass, two matches are refused rather
    // than guessed between.
    for (bool anyCase : {false, true}) {
        std::vector<int> found;
        for (int i = 0; i < table.VariableCount; ++i) {
            const std::string have = table.Records[i].Name.Str();
            if (anyCase ? UpperCaseText(have) == UpperCaseText(*name) : have == *name) found.push_back(i);
        }
        if (found.size() > 1)
            return {ScriptRefused, "the name " + shown + " is shared by " + std::to_string(found.size()) +
                                       " variables; give each its own name to reach it"};
        if (found.size() == 1) {
            index = found.front();
            return {};
        }
    }
    return {ScriptNotFound, "no variable " + shown + " in the module"};
}

// ---- --get -------------------------------------------------------------------

void PrintValues(const ScriptLine& line, const VariableTable& table, const std::vector<int>& shown, bool named,
                 ScriptOutcome& outcome) {
    // With named set, plain output is the values alone, one per line in the order asked, which
    // lets a script read one value per name. Otherwise each line is name, a tab, and the value.
    std::string& out = outcome.Out;
    if (line.Shape == OutputShape::Csv) out += CsvRow({"name", "offset", "type", "value"});
    if (line.Shape == OutputShape::Json) out += "[";
    bool first = true;
    for (int i : shown) {
        const VariableRecord& v = table.Records[i];
        const std::string name = Utf8(v.Name.Str()), value = Utf8(table.ValueTexts[i].Str());
        const std::string offset = std::to_string(int32_t(v.Offset));
        switch (line.Shape) {
        case OutputShape::Plain: out += named ? value + "\n" : name + "\t" + value + "\n"; break;
        case OutputShape::Csv: out += CsvRow({name, offset, TypeWords(v.Type), value}); break;
        case OutputShape::Json:
            out += std::string(first ? "" : ",") + "\n  {\"name\": " + JsonString(name) + ", \"offset\": " + offset +
                   ", \"type\": " + std::to_string(v.Type) + ", \"label\": " +
                   JsonString(std::string(TrimRight(TypeLabel(v.Type)))) +
                   ", \"size\": " + std::to_string(TypeSize(v.Type)) + ", \"value\": " + JsonString(value) + "}";
            break;
        }
        first = false;
    }
    if (line.Shape == OutputShape::Json) out += shown.empty() ? "]\n" : "\n]\n";
}

void GetValues(const ScriptLine& line, ScriptOutcome& outcome) {
    ScriptGame game;
    ScriptFailure f = FindScriptGame(line, game, false);
    if (!f.Failed()) f = OpenScriptSave(game);
    if (f.Failed()) return Tell(outcome, f);
    std::vector<int> shown;
    for (const std::string& name : line.Operands) {
        // Every name is looked up and each miss is told before the function returns. A script sees
        // all wrong names at once, and nothing is printed if any failed.
        int index = 0;
        if (ScriptFailure g = FindVariable(*game.Table, name, index); g.Failed()) Tell(outcome, g);
        else shown.push_back(index);
    }
    if (outcome.Status != ScriptDone) return;
    // Without operands, every variable is shown in table order.
    if (line.Operands.empty())
        for (int i = 0; i < game.Table->VariableCount; ++i) shown.push_back(i);
    // Only the values asked for are read: a script's one value costs one read.
    for (int i : shown) ReadValueOf(*game.Table, *game.Game, i);
    PrintValues(line, *game.Table, shown, !line.Operands.empty(), outcome);
}

// ---- --set -------------------------------------------------------------------

struct ValueToSet {
    // Index is the variable's position in the table.
    int Index;
    std::string Text; // in the PC character set, checked
};

// Every pair is checked before anything is written, as the module screen
// checks a typed value.
ScriptFailure CheckValueToSet(const ScriptGame& game, const std::string& name, const std::string& typed,
                              std::map<int, std::string>& seen, std::vector<ValueToSet>& values) {
    const VariableTable& table = *game.Table;
    int index = 0;
    if (ScriptFailure f = FindVariable(table, name, index); f.Failed()) return f;
    const std::string shown = "'" + PrintableText(name) + "'";
    // seen is keyed by table index, so "gold" and "Gold" naming the same variable are caught as
    // one variable given twice.
    if (seen.count(index))
        return {ScriptRefused, shown + " is given twice (as '" + PrintableText(seen[index]) + "' too); nothing was written"};
    seen[index] = name;
    const VariableRecord& record = table.Records[index];
    if (!IsValidType(record.Type))
        return {ScriptRefused, shown + ": its type (" + std::to_string(record.Type) + ") is not known to this build"};
    if (!LiesInsideSaveFile(record, game.Game->SaveFileSize))
        return {ScriptRefused, shown + ": the variable reaches past the end of the saved game file"};
    const std::optional<std::string> text = Utf8ToCp437(typed);
    if (!text) return {ScriptRefused, shown + ": the value holds a character the PC character set lacks"};
    // An empty value is refused before CheckValueText sees it. The message trims TypeRangeText's
    // leading and trailing blanks, or gives the letter count for text types.
    if (text->empty() || !CheckValueText(record.Type, *text)) {
        const std::string range(TrimRight(std::string(TypeRangeText(record.Type)).substr(
            TypeRangeText(record.Type).find_first_not_of(' '))));
        const std::string why = IsTextType(record.Type)
                                    ? "a text of 1 to " + std::to_string(TextLetters(record.Type)) + " letters"
                                    : "a value of " + range;
        return {ScriptRefused, shown + ": '" + PrintableText(typed) + "' is refused; the variable takes " + why};
    }
    values.push_back({index, *text});
    return {};
}

// How a write that was not made is told, in the words the module screen uses.
ScriptFailure WriteFailure(const ScriptGame& game, const SaveWrite& write) {
    // Every case is a file error (4). Each message starts with the save file's shown name.
    const std::string file = PrintableText(SaveShown(game)) + ": ";
    switch (write.Status) {
    case WriteStatus::ReadOnly: return {ScriptFileError, file + "the saved game file is read-only; nothing was written"};
    case WriteStatus::FileChanged:
        return {ScriptFileError, file + "the saved game file was changed on disk meanwhile; the value was not written"};
    case WriteStatus::FileGone: return {ScriptFileError, file + "the saved game file is gone"};
    case WriteStatus::BackupFailed:
        return {ScriptFileError, file + "no backup could be made (" + DosErrorMeaning(write.DosError) +
                                     "), so nothing was written; --no-backup writes without one"};
    case WriteStatus::FileBeingWritten:
        return {ScriptFileError, file + "another program is writing the saved game file; nothing was written: try again"};
    case WriteStatus::WriteFailed:
        return {ScriptFileError, file + "the saved game file cannot be written (" + DosErrorMeaning(write.DosError) + ")"};
    default: return {ScriptFileError, file + "the value was not written"};
    }
}

// A write that was made but that the disk did not confirm is a write error
// to a script, told as the screens tell it: the change is in the file.
void TellNotFlushed(const ScriptGame& game, const SaveWrite& write, ScriptOutcome& outcome) {
    // This applies only to a write that was made but not confirmed by the disk. Status becomes
    // ScriptFileError even though the value is in the file.
    if (write.Status != WriteStatus::Written || !write.NotFlushed) return;
    const std::string reason = write.DosError != DosOk ? " (" + DosErrorMeaning(write.DosError) + ")" : "";
    Tell(outcome, {ScriptFileError, PrintableText(SaveShown(game)) + ": the change is saved, but the disk did not confirm it" +
                                        reason + "; it may not survive a power failure"});
}

bool BackupsOn(const ScriptLine& line, const char* noBackupValue) {
    // Backups are off when --no-backup was given or noBackupValue is a non-empty string. A null or
    // empty value leaves them on.
    return !line.NoBackup && (noBackupValue == nullptr || *noBackupValue == '\0');
}

// The checksum rules beside the module ride along with every value written,
// as on the screens; lines of the rules file that cannot be read are told and
// the others still kept.
void KeepRulesWhileSetting(ScriptGame& game, ScriptOutcome& outcome) {
    OpenGame& open = *game.Game;
    // The variables' values are taken from the table before the rules are loaded and checked
    // against the current save bytes. Problems are appended to Err directly, not through Tell, so
    // they do not change the exit status.
    open.Checksums.Values = TableValues(*game.Table, open);
    LoadRulesFile(open.Checksums, RulesFileNameFor(game.ModulePath));
    CheckAllRules(open.Checksums, OpenFileBytes(open.SaveFile));
    for (const std::string& problem : RulesProblemLines(open.Checksums))
        outcome.Err += "tessaly: " + PrintableText(RulesFileNameFor(game.ModuleShown)) + ": " + problem + "\n";
}

void SetValues(const ScriptLine& line, const char* noBackupValue, ScriptOutcome& outcome) {
    ScriptGame game;
    ScriptFailure f = FindScriptGame(line, game, false);
    if (!f.Failed()) f = ReadSaveAndValues(game);
    if (f.Failed()) return Tell(outcome, f);
    std::vector<ValueToSet> values;
    std::map<int, std::string> seen;
    // The parser has already made the count even; i + 1 < size keeps the pairing in bounds
    // regardless.
    for (size_t i = 0; i + 1 < line.Operands.size(); i += 2)
        if (ScriptFailure g = CheckValueToSet(game, line.Operands[i], line.Operands[i + 1], seen, values); g.Failed())
            Tell(outcome, g);
    // If any pair was refused, nothing is written at all.
    if (outcome.Status != ScriptDone) return;
    OpenGame& open = *game.Game;
    // A read-only save is refused before backups and histories are set up.
    if (open.SaveReadOnly) return Tell(outcome, WriteFailure(game, {.Status = WriteStatus::ReadOnly}));
    RunHistories run;
    // Backups and histories are set up, and the rules loaded, before the first write, so they ride
    // along with every value.
    run.Backups = BackupsInStartupDirectory(BackupsOn(line, noBackupValue));
    LendHistory(run, open);
    KeepRulesWhileSetting(game, outcome);
    // Values are written in command-line order. The first failed write stops the loop, and the
    // writes before it stay in the file.
    for (const ValueToSet& value : values) {
        const SaveWrite write = WriteValue(*game.Table, open, value.Index, value.Text);
        if (write.TooLargeForBackup)
            outcome.Err += "tessaly: " + PrintableText(SaveShown(game)) +
                           ": the saved game file is larger than a backup takes; written without one\n";
        if (write.Status != WriteStatus::Written) return Tell(outcome, WriteFailure(game, write));
        TellNotFlushed(game, write, outcome);
    }
}

// ---- --export and --import --------------------------------------------------------

void ExportDefinitions(const ScriptLine& line, ScriptOutcome& outcome) {
    ScriptGame game;
    // Export needs only the module's table; no save file is read.
    if (ScriptFailure f = FindScriptGame(line, game, false); f.Failed()) return Tell(outcome, f);
    // When files name the game, the title is the module path as typed; otherwise it is the listed
    // game's name.
    const std::string title = line.ByFiles ? line.ModuleFile : Utf8(game.Game->Game.GameName.Str());
    outcome.Out = ExportModule(*game.Table, line.Format, title);
}

void ImportDefinitions(const ScriptLine& line, ScriptOutcome& outcome) {
    std::string text;
    // The import file is read before the game is looked up, so a missing or oversized file fails
    // before any module or save is opened.
    const ImportFileRead read = ReadImportFile(line.Operands.front(), text);
    if (read.Status != ScriptDone) return Tell(outcome, {read.Status, read.Why});
    ScriptGame game;
    ScriptFailure f = FindScriptGame(line, game, true);
    if (!f.Failed()) f = ReadSaveAndValues(game);
    if (f.Failed()) return Tell(outcome, f);
    const ImportReport report = ImportIntoTable(text, *game.Table, game.Game->SaveFileSize);
    // Damage refuses the whole file with status 2, and the module is not touched.
    if (!report.Damage.empty()) return Tell(outcome, {ScriptRefused, PrintableText(line.Operands.front()) + ": " + report.Damage});
    outcome.Out = report.Lines;
    // Refused rows are told and make the status 2, but the rows that were accepted are still
    // written to the module.
    for (const std::string& refusal : report.Refusals)
        Tell(outcome, {ScriptRefused, PrintableText(line.Operands.front()) + ": " + refusal});
    // When nothing was added, the module file is not rewritten, even if rows were skipped.
    if (report.Added == 0) return;
    const int count = game.Table->VariableCount;
    // The whole module file is rewritten from the sorted table, count records long.
    if (const int error = TrySaveWholeFile(game.ModulePath, game.Table->Records, size_t(count) * sizeof(VariableRecord)))
        return Tell(outcome, {ScriptFileError, PrintableText(game.ModuleShown) + ": the module file could not be written (" +
                                                  DosErrorMeaning(error) + "); it stands as it was"});
}
// ---- --check and --fix ----------------------------------------------------------

// The rules file beside the module (NAME.RUL for NAME.MDL), read into the
// open game as the screens read it; its lines that cannot be read are told,
// and the others still count.
ScriptFailure ReadRules(ScriptGame& game, ScriptOutcome& outcome) {
    // The values are taken from the table before the rules are loaded, as in
    // KeepRulesWhileSetting.
    OpenGame& open = *game.Game;
    const std::string shown = RulesFileNameFor(game.ModuleShown);
    open.Checksums.Values = TableValues(*game.Table, open);
    LoadRulesFile(open.Checksums, RulesFileNameFor(game.ModulePath));
    const RulesFile& rules = open.Checksums.File;
    if (!open.Checksums.Found) return FileFailure(shown, ErrFileNotFound, "the checksum rules file");
    for (const RuleProblem& problem : rules.Problems) {
        if (problem.Line == 0) return {ScriptFileError, PrintableText(shown) + ": " + problem.What};
        Tell(outcome, {ScriptRefused, PrintableText(shown) + ": line " + std::to_string(problem.Line) + ": " + problem.What});
    }
    for (const std::string& kind : rules.UnknownKinds)
        Tell(outcome, {ScriptRefused, PrintableText(shown) + ": the kind '" + PrintableText(kind) + "' is not known to this build"});
    if (rules.Rules.empty()) return {ScriptRefused, PrintableText(shown) + ": no checksum rule in it"};
    // Rules are checked against the save file's current bytes, and the results land in
    // open.Checksums.Checks.
    CheckAllRules(open.Checksums, OpenFileBytes(open.SaveFile));
    return {};
}

std::string HexOf(uint32_t value, int bytes) {
    // The value is padded to two hex digits per byte: HexOf(0x1A, 2) gives "$001A".
    char text[16];
    std::snprintf(text, sizeof text, "$%0*X", bytes * 2, value);
    return text;
}

// One line for the rule as the file now stands; false when it does not hold.
bool TellRule(const ChecksumRule& rule, const RuleCheck& check, std::string& out) {
    // Prints one line for the rule and returns whether it holds. A rule that cannot be placed in
    // the file counts as not holding.
    const std::string name = Utf8(rule.Name) + ": ";
    if (!check.Placed) {
        out += name + "does not fit the file: " + check.Why + "\n";
        return false;
    }
    if (check.Holds) {
        out += name + "holds (" + HexOf(check.Stored, rule.StoreSize) + ")\n";
        return true;
    }
    out += name + "does not hold: stored " + HexOf(check.Stored, rule.StoreSize) + ", computed " +
           HexOf(check.Computed, rule.StoreSize) + "\n";
    return false;
}

// Every rule that does not hold stored as computed, through the one write
// road and as one step; each rule whose stored bytes changed is told.
ScriptFailure FixRules(ScriptGame& game, bool backups, ScriptOutcome& outcome) {
    OpenGame& open = *game.Game;
    const ChecksumState& state = open.Checksums;
    // When every rule holds, nothing is written and no backup is made.
    if (AllRulesHold(state)) return {};
    if (open.SaveReadOnly) return WriteFailure(game, {.Status = WriteStatus::ReadOnly});
    RunHistories run;
    run.Backups = BackupsInStartupDirectory(backups);
    LendHistory(run, open);
    // The checks are copied because state refers into open.Checksums, which FixChecksums updates.
    // The copy keeps the stored values from before the fix for the report.
    const std::vector<RuleCheck> before = state.Checks;
    const SaveWrite write = FixChecksums(open, -1);
    if (write.Status != WriteStatus::Written) return WriteFailure(game, write);
    // The table's value texts are refreshed for the bytes the fix wrote.
    RefreshWrittenValues(*game.Table, open, write);
    TellNotFlushed(game, write, outcome);
    for (size_t i = 0; i < state.File.Rules.size(); ++i) {
        const ChecksumRule& rule = state.File.Rules[i];
        // Only rules that were placed before the fix and whose stored value changed are reported.
        if (!before[i].Placed || before[i].Stored == state.Checks[i].Stored) continue;
        outcome.Out += Utf8(rule.Name) + ": fixed, " + HexOf(before[i].Stored, rule.StoreSize) + " -> " +
                       HexOf(state.Checks[i].Stored, rule.StoreSize) + "\n";
    }
    return {};
}

// The steps run in order: the game, then the save and values, then the rules. The first failure
// ends the command.
void CheckChecksums(const ScriptLine& line, const char* noBackupValue, bool fix, ScriptOutcome& outcome) {
    ScriptGame game;
    ScriptFailure f = FindScriptGame(line, game, true);
    if (!f.Failed()) f = ReadSaveAndValues(game);
    if (!f.Failed()) f = ReadRules(game, outcome);
    if (f.Failed()) return Tell(outcome, f);
    // The report below is made from the state after fixing. With --fix, fixed rules print as
    // holding, and the exit status is 1 only for rules that still fail.
    if (fix) {
        if (ScriptFailure g = FixRules(game, BackupsOn(line, noBackupValue), outcome); g.Failed()) return Tell(outcome, g);
    }
    const ChecksumState& state = game.Game->Checksums;
    std::string report;
    int failing = 0;
    for (size_t i = 0; i < state.File.Rules.size(); ++i)
        if (!TellRule(state.File.Rules[i], state.Checks[i], report)) ++failing;
    outcome.Out += report;
    if (failing > 0)
        Tell(outcome, {ScriptCheckFailed, PrintableText(SaveShown(game)) + ": " + std::to_string(failing) + " of " +
                                              std::to_string(state.File.Rules.size()) + " checksum rules do not hold"});
}
} // namespace

ScriptOutcome RunScriptCommand(const std::vector<std::string_view>& arguments, const char* noBackupValue) {
    ScriptOutcome outcome;
    const ScriptLine line = ParseScriptLine(arguments);
    // A bad command line is told with status 2 before anything is opened.
    if (!line.Error.empty()) {
        Tell(outcome, {ScriptRefused, line.Error});
        return outcome;
    }
    // The home directory is recorded before its length is checked and before any command reaches
    // the list or modules.
    RecordHomeDirectory();
    // The list, the modules and the backups live in the start-up directory,
    // which a DOS path must reach, as on the screens.
    if (static_cast<int>(HomeDirectory().size()) > MaxDosPath) {
        Tell(outcome, {ScriptFileError, "the current directory " + PrintableText(HomeDirectory()) + " is longer than " +
                                            std::to_string(MaxDosPath) + " characters as a DOS path"});
        return outcome;
    }
    // A failure nothing tests (a disk that fails under a write) ends with
    // the status of a file error, not with its DOS code.
    SetRunErrorStatus(ScriptFileError);
    // Each handler fills outcome itself. Any status it set is returned unchanged.
    switch (line.Action) {
    case ScriptAction::List: ListGames(line, outcome); break;
    case ScriptAction::Get: GetValues(line, outcome); break;
    case ScriptAction::Set: SetValues(line, noBackupValue, outcome); break;
    case ScriptAction::Export: ExportDefinitions(line, outcome); break;
    case ScriptAction::Import: ImportDefinitions(line, outcome); break;
    case ScriptAction::Check: CheckChecksums(line, noBackupValue, false, outcome); break;
    case ScriptAction::Fix: CheckChecksums(line, noBackupValue, true, outcome); break;
    }
    return outcome;
}
