#include <cstdio>
#include <string>

#include "app/Program.h"
#include "fs/FileSystem.h"
#include "games/GameList.h"
#include "picker/Country.h"

namespace {
bool IsModuleNameChar(char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("@`!#$%&'()-.^_{}~").find(c) != std::string_view::npos;
}

// True when something of that name is in the current directory, whatever
// its permissions: a read-only file is as taken as any other, since the
// first save of a module under its name could only fail.
bool NameTakenOnDisk(std::string_view name) {
    SearchRec rec;
    return FileExists(name) || FindFirst(name, AttrDirectory | AttrHidden, rec) == DosOk;
}

bool NameUsedInList(std::string_view name) {
    for (int i = 0; i < Games.GameCount; ++i)
        if (UpperCaseText(Games.GameList[i].ModuleFileName.Str()) == name) return true;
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

std::string FreeModuleName() {
    for (int n = 1; n <= 255; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "GAME%03d.MDL", n);
        if (!NameTakenOnDisk(name) && !NameUsedInList(name)) return name;
    }
    return "";
}
