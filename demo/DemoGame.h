#pragma once
// The demo game that a new user's working folder gets on first use: an
// invented saved game, an older copy of it that differs in a few values, a
// module that names a dozen of its values, and a game list that points at
// the save. Everything here is made up by the project; no game's real save
// is shipped.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct DemoFile {
    std::string Name;  // in the folder, a valid 8.3 name
    std::string Bytes;
    int64_t AgeSeconds; // how long before now it was last changed
};

// One named value of the demo save.
struct DemoValue {
    std::string_view Name;
    int32_t Offset;
    int8_t Type;               // a VariableType code
    std::string_view Value;    // in the current save, as the module screen shows it
    std::string_view OldValue; // in the older copy; empty when the same
};

constexpr std::string_view DemoGameName = "Copper Crown (demo)";
constexpr std::string_view DemoSaveName = "CROWN.SAV";
constexpr std::string_view DemoOldSaveName = "OLDCROWN.SAV";
constexpr std::string_view DemoModuleName = "CROWN.MDL";
constexpr int DemoSaveSize = 768;
// A byte no variable names that differs between the two saves, for Compare
// to find, and its values in the save and in the older copy.
constexpr int DemoUnnamedOffset = 101;
constexpr uint8_t DemoUnnamedValue = 3, DemoUnnamedOldValue = 8;

// The named values, in the order of their offsets.
const std::vector<DemoValue>& DemoValues();

// The files of the demo for a folder whose DOS path is dosFolder ("C:\...").
std::vector<DemoFile> DemoGameFiles(std::string_view dosFolder);
