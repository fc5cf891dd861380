// Finding the game of a command for scripts and reading its files.
#include "cli/ScriptGame.h"

#include <climits>
#include <optional>

#include "fs/FileSystem.h"
#include "game/GameListFile.h"
#include "text/Cp437.h"
#include "text/Text.h"

ScriptGame::~ScriptGame() {
    if (Game) CloseGameFiles(*Game);
}

ScriptFailure FileFailure(const std::string& shown, int dosError, std::string_view what) {
    const bool missing = dosError == ErrFileNotFound || dosError == ErrPathNotFound || dosError == ErrAliasUnresolved;
    return {missing ? ScriptNotFound : ScriptFileError,
            PrintableText(shown) + ": " + std::string(what) +
                (missing ? " is not there" : " cannot be read: " + DosErrorMeaning(dosError))};
}

ScriptFailure ReadListedGames(ListedGames& games) {
    const GameListRead read = ReadGameListFile(games.List);
    games.Count = read.Count;
    if (read.Error) return FileFailure(std::string(GameListFileName), read.Error, "the list of games");
    return {};
}

namespace {
// The game whose name is typed (either case, in UTF-8), or whose number
// --list shows; a name is looked for first.
int FindGameIndex(const GameRecord* list, int count, std::string_view typed) {
    const std::optional<std::string> name = Utf8ToCp437(typed);
    if (name) {
        for (int i = 0; i < count; ++i)
            if (UpperCaseText(list[i].GameName.Str()) == UpperCaseText(*name)) return i;
    }
    if (typed.empty() || typed.size() > 3 || typed.find_first_not_of("0123456789") != std::string_view::npos)
        return -1;
    const int number = std::stoi(std::string(typed));
    return number >= 1 && number <= count ? number - 1 : -1;
}

ScriptFailure GameFromList(const ScriptLine& line, ScriptGame& game) {
    auto games = std::make_unique<ListedGames>();
    if (ScriptFailure f = ReadListedGames(*games); f.Failed()) return f;
    const int index = FindGameIndex(games->List, games->Count, line.Game);
    if (index < 0)
        return {ScriptNotFound, "no game '" + PrintableText(line.Game) + "' in " + std::string(GameListFileName) +
                                    " (tessaly --list shows them)"};
    game.Game = std::make_unique<OpenGame>(games->List[index]);
    game.ModulePath = ModuleFilePath(*game.Game);
    game.ModuleShown = ModuleFileName(*game.Game);
    return {};
}

// A host path as the DOS path that reaches it. A file not there yet (a new
// module) is named in its directory by its name in capitals, which must
// then be an 8.3 name.
ScriptFailure DosPathOf(const std::string& host, std::string_view what, bool mayBeNew, std::string& dos) {
    int error = HostToDosPath(host, dos);
    if (error == DosOk || !mayBeNew) return error ? FileFailure(host, error, what) : ScriptFailure{};
    const size_t slash = host.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : host.substr(0, slash);
    const std::string name = host.substr(slash == std::string::npos ? 0 : slash + 1);
    if (!IsValidShortName(name))
        return {ScriptRefused, PrintableText(host) + ": a new " + std::string(what) + " needs an 8.3 name"};
    if ((error = HostToDosPath(directory, dos))) return FileFailure(directory, error, "the folder");
    dos = DosChildPath(dos, UpperCaseText(name));
    return {};
}

ScriptFailure GameFromFiles(const ScriptLine& line, ScriptGame& game) {
    GameRecord record{};
    if (!line.SaveFile.empty()) {
        std::string dos;
        if (ScriptFailure f = DosPathOf(line.SaveFile, "the saved game file", false, dos); f.Failed()) return f;
        std::string directory, name, extension;
        SplitPath(dos, directory, name, extension);
        if (directory.size() > 1 && directory.back() == '\\') directory.pop_back();
        if (static_cast<int>(directory.size()) > MaxDosPath)
            return {ScriptFileError, PrintableText(line.SaveFile) + ": its folder is deeper than a DOS path reaches"};
        record.SaveDirectory.Set(directory);
        record.SaveFileName.Set(name + extension);
    }
    game.Game = std::make_unique<OpenGame>(record);
    if (ScriptFailure f = DosPathOf(line.ModuleFile, "module file", true, game.ModulePath); f.Failed()) return f;
    game.ModuleShown = line.ModuleFile;
    return {};
}

ScriptFailure ReadModule(ScriptGame& game, bool moduleMayBeNew) {
    ModuleFileCheck check = ModuleFileSound;
    const int error = ReadModuleFileAt(*game.Table, game.ModulePath, check);
    game.ModuleFound = error != ErrFileNotFound;
    if (error == ErrFileNotFound && moduleMayBeNew) return {};
    if (error) return FileFailure(game.ModuleShown, error, "the module file");
    switch (check) {
    case ModuleFileSound: return {};
    case ModuleFileTooLong:
        return {ScriptFileError, PrintableText(game.ModuleShown) + ": the module file holds more than " +
                                     std::to_string(MaxVariables) + " variables"};
    case ModuleFilePartialRecord:
        return {ScriptFileError, PrintableText(game.ModuleShown) + ": the module file ends in a partial record"};
    }
    return {};
}
} // namespace

ScriptFailure FindScriptGame(const ScriptLine& line, ScriptGame& game, bool moduleMayBeNew) {
    ScriptFailure found = line.ByFiles ? GameFromFiles(line, game) : GameFromList(line, game);
    if (found.Failed()) return found;
    return ReadModule(game, moduleMayBeNew);
}

std::string SaveShown(const ScriptGame& game) { return SaveFilePath(*game.Game); }

ScriptFailure OpenScriptSave(ScriptGame& game) {
    OpenGame& open = *game.Game;
    if (const int error = OpenSaveFile(open)) return FileFailure(SaveShown(game), error, "the saved game file");
    const int64_t size = FileSizeInBytes(open.SaveFile);
    if (size > INT32_MAX) {
        CloseGameFiles(open);
        return {ScriptFileError, PrintableText(SaveShown(game)) + ": the saved game file is larger than 2 GiB"};
    }
    open.SaveFileSize = static_cast<int32_t>(size);
    game.SaveOpen = true;
    return {};
}

ScriptFailure ReadSaveAndValues(ScriptGame& game) {
    ScriptFailure f = OpenScriptSave(game);
    if (!f.Failed()) RereadValues(*game.Table, *game.Game);
    return f;
}
