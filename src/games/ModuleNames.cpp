// Module file names: which names are valid, the bare NAME.MDL a game may
// open, and the next free GAMEnnn.MDL for a new game.
#include <cstdio>
#include <set>
#include <string>

#include "fs/FileSystem.h"
#include "games/ModuleNames.h"
#include "text/Text.h"

namespace {
bool IsModuleNameChar(char c) { return c == '.' || IsDosNameChar(c); }

// The names of everything in the start-up directory that could stand in the
// way of a GAMEnnn.MDL, whatever its permissions: a read-only file is as
// taken as any other, since the first save of a module under its name could
// only fail. One search, however many names are tried.
std::set<std::string> NamesTakenOnDisk() {
    std::set<std::string> names;
    SearchRec rec;
    for (int e = FindFirst(InHomeDirectory("GAME???.MDL"), AttrDirectory | AttrHidden, rec); e == DosOk;
         e = FindNext(rec))
        names.insert(rec.Name);
    return names;
}

bool NameUsedInList(const GameListState& games, std::string_view name) {
    for (int i = 0; i < games.GameCount; ++i)
        if (UpperCaseText(games.GameList[i].ModuleFileName.Str()) == name) return true;
    return false;
}
} // namespace

bool ValidModuleName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!IsModuleNameChar(c)) return false;
    size_t dot = name.find('.');
    if (dot == std::string_view::npos) return name.size() <= 8;
    return dot >= 1 && dot <= 8;
}

std::string WithModuleExtension(std::string_view name) {
    size_t dot = name.find('.');
    return std::string(name.substr(0, dot)) + ".MDL";
}

bool IsBareModuleName(std::string_view name) {
    return ValidModuleName(name) && UpperCaseText(WithModuleExtension(name)) == UpperCaseText(name);
}

std::string FreeModuleName(const GameListState& games) {
    std::set<std::string> onDisk = NamesTakenOnDisk();
    for (int n = 1; n <= 255; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "GAME%03d.MDL", n);
        if (onDisk.count(name) == 0 && !NameUsedInList(games, name)) return name;
    }
    return "";
}
