// The bytes of the demo game: the invented save and its older copy, the
// module that names their values, and the game list that points at them.
#include "demo/DemoGame.h"

#include "game/GameRecord.h"
#include "game/ValueCodec.h"
#include "game/VariableTable.h"

namespace {
constexpr int64_t OldCopyAge = 3 * 24 * 60 * 60;
constexpr int InventoryOffset = 96; // 16 pairs of item number and count
constexpr int MapOffset = 256;      // the explored map, one bit a square

const std::vector<DemoValue> Values = {
    {"Hero name", 16, 12, "Aldric", ""},
    {"Level", 28, UnsignedByte, "7", ""},
    {"Alignment", 29, SignedByte, "-3", ""},
    {"Hit points", 30, UnsignedWord, "86", "120"},
    {"Karma", 32, SignedWord, "-250", ""},
    {"Gold", 34, SignedLong, "15230", "14870"},
    {"Experience", 38, SignedLong, "48211", "47390"},
    {"Companion 1", 42, 10, "Brannoc", ""},
    {"Companion 2", 52, 10, "Ysolde", ""},
    {"Companion 3", 62, 10, "Tamsin", ""},
    {"Quest flags", 72, UnsignedByte, "37", "33"},
    {"Day", 73, UnsignedWord, "112", "109"},
};

void Put(std::string& bytes, int offset, std::string_view value) {
    bytes.replace(static_cast<size_t>(offset), value.size(), value);
}

// What no variable names: a header, the town, the inventory, and a map
// whose bytes never hold a named number by chance.
std::string UnnamedBytes() {
    std::string bytes(DemoSaveSize, '\0');
    Put(bytes, 0, "CROWNSAV\x1A\x03\x01");
    Put(bytes, 80, "Harrowgate");
    for (int item = 0; item < 16; ++item) {
        bytes[InventoryOffset + 2 * item] = static_cast<char>(item * 3 + 1);
        bytes[InventoryOffset + 2 * item + 1] = static_cast<char>(item % 5 + 1);
    }
    bytes[DemoUnnamedOffset] = static_cast<char>(DemoUnnamedValue);
    for (int i = MapOffset; i < DemoSaveSize; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<char>((i * 37 / 11) & 0x55);
    return bytes;
}

std::string SaveBytes(bool older) {
    std::string bytes = UnnamedBytes();
    for (const DemoValue& v : Values)
        Put(bytes, v.Offset, ValueBytes(v.Type, older && !v.OldValue.empty() ? v.OldValue : v.Value));
    if (older) bytes[DemoUnnamedOffset] = static_cast<char>(DemoUnnamedOldValue);
    return bytes;
}

std::string ModuleBytes() {
    std::string bytes;
    for (const DemoValue& v : Values) {
        VariableRecord record{};
        record.Name.Set(v.Name);
        record.Offset = v.Offset;
        record.Type = v.Type;
        bytes.append(reinterpret_cast<const char*>(&record), sizeof record);
    }
    return bytes;
}

std::string GameListBytes(std::string_view dosFolder) {
    GameRecord game{};
    game.GameName.Set(DemoGameName);
    game.SaveDirectory.Set(dosFolder);
    game.SaveFileName.Set(DemoSaveName);
    game.ModuleFileName.Set(DemoModuleName);
    return std::string(reinterpret_cast<const char*>(&game), sizeof game);
}
} // namespace

const std::vector<DemoValue>& DemoValues() { return Values; }

std::vector<DemoFile> DemoGameFiles(std::string_view dosFolder) {
    return {
        {std::string(GameListFileName), GameListBytes(dosFolder), 0},
        {std::string(DemoModuleName), ModuleBytes(), 0},
        {std::string(DemoSaveName), SaveBytes(false), 0},
        {std::string(DemoOldSaveName), SaveBytes(true), OldCopyAge},
    };
}
