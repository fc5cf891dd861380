// The bytes of the demo game: a list that points at the save, a module whose
// every variable reads its value from the save, and an older copy that
// differs in a few values and one unnamed byte.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "demo/DemoGame.h"
#include "games/ModuleNames.h"
#include "game/ValueCodec.h"
#include "game/VariableTable.h"

namespace {
// The list file must carry this folder back unchanged.
constexpr std::string_view Folder = "C:\\HOME\\PLAYER\\LOCAL~1\\SHARE\\TESSALY";

// Throws instead of returning nothing, so a missing file fails the test and names the file.
const DemoFile& FileNamed(const std::vector<DemoFile>& files, std::string_view name) {
    for (const DemoFile& file : files)
        if (file.Name == name) return file;
    throw std::runtime_error("no demo file " + std::string(name));
}

// Copies instead of casting, so the string's storage need not be aligned for the struct; any
// trailing partial record is dropped, which the size-modulo check catches.
std::vector<VariableRecord> Records(const std::string& module) {
    std::vector<VariableRecord> records(module.size() / sizeof(VariableRecord));
    std::memcpy(records.data(), module.data(), records.size() * sizeof(VariableRecord));
    return records;
}

// Reads the value at the record's offset, as a number or a text according to its type; the offset
// must lie inside the save, which the dozen-variables test checks.
std::string ValueIn(const std::string& save, const VariableRecord& record) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(save.data()) + int32_t(record.Offset);
    return IsNumericType(record.Type) ? NumberValueText(record.Type, bytes)
                                      : TextValueText(bytes, TypeSize(record.Type));
}

// Searching restarts one byte after each match, so overlapping matches count too.
size_t Occurrences(const std::string& bytes, const std::string& pattern) {
    size_t count = 0;
    for (size_t at = bytes.find(pattern); at != std::string::npos; at = bytes.find(pattern, at + 1))
        ++count;
    return count;
}

// Members initialise in declaration order, so Files exists before Save, OldSave and Module look
// into it; in another order FileNamed would search an empty vector and throw.
class DemoGame : public ::testing::Test {
  protected:
    std::vector<DemoFile> Files = DemoGameFiles(Folder);
    const std::string& Save = FileNamed(Files, DemoSaveName).Bytes;
    const std::string& OldSave = FileNamed(Files, DemoOldSaveName).Bytes;
    std::vector<VariableRecord> Module = Records(FileNamed(Files, DemoModuleName).Bytes);
};
} // namespace

TEST_F(DemoGame, TheListHoldsOneGameWithTheSaveInTheFolder) {
    const std::string& list = FileNamed(Files, "GAMEDAT.TSL").Bytes;
    // The list holds exactly one GameRecord, byte for byte.
    ASSERT_EQ(list.size(), sizeof(GameRecord));
    GameRecord game;
    std::memcpy(&game, list.data(), sizeof game);
    EXPECT_EQ(game.GameName.Str(), DemoGameName);
    EXPECT_EQ(game.SaveDirectory.Str(), Folder);
    EXPECT_EQ(game.SaveFileName.Str(), DemoSaveName);
    EXPECT_EQ(game.ModuleFileName.Str(), DemoModuleName);
    EXPECT_TRUE(IsBareModuleName(game.ModuleFileName.Str()));
}

TEST_F(DemoGame, ADozenVariablesOfEveryNumericTypeAndTextsReadTheirValues) {
    const std::vector<DemoValue>& values = DemoValues();
    ASSERT_EQ(FileNamed(Files, DemoModuleName).Bytes.size() % sizeof(VariableRecord), 0u);
    ASSERT_EQ(Module.size(), values.size());
    EXPECT_EQ(Module.size(), 12u);
    std::set<int> types;
    std::set<std::string> names;
    for (size_t i = 0; i < Module.size(); ++i) {
        const VariableRecord& record = Module[i];
        SCOPED_TRACE(record.Name.Str());
        EXPECT_EQ(record.Name.Str(), values[i].Name);
        EXPECT_TRUE(IsValidType(record.Type));
        // The value's last byte, offset + size - 1, must lie below DemoSaveSize.
        EXPECT_LT(int32_t(record.Offset) + TypeSize(record.Type) - 1, DemoSaveSize);
        if (i > 0) {
            const VariableRecord& before = Module[i - 1];
            // Each record must start at or after the end of the one before it: sorted and without
            // overlaps.
            EXPECT_GE(int32_t(record.Offset), int32_t(before.Offset) + TypeSize(before.Type))
                << "in order of offset, without overlaps";
        }
        EXPECT_EQ(ValueIn(Save, record), values[i].Value);
        // An empty OldValue means the older save holds the same value.
        std::string old = values[i].OldValue.empty() ? std::string(values[i].Value)
                                                     : std::string(values[i].OldValue);
        EXPECT_EQ(ValueIn(OldSave, record), old);
        // All text types collapse into 1, so texts of any length count as one type beside the five
        // numeric ones.
        types.insert(IsTextType(record.Type) ? 1 : record.Type);
        names.insert(record.Name.Str());
    }
    EXPECT_EQ(types, (std::set<int>{SignedLong, UnsignedWord, SignedWord, UnsignedByte, SignedByte, 1}));
    EXPECT_EQ(names.size(), Module.size()) << "names are unique";
}

// Split offers the newest other file of the save's size; Compare stops at
// the bytes of the changed values and at one byte no variable names.
TEST_F(DemoGame, TheOlderCopyDiffersInAFewValuesAndOneUnnamedByte) {
    ASSERT_EQ(Save.size(), size_t(DemoSaveSize));
    ASSERT_EQ(OldSave.size(), Save.size());
    // No other demo file may share the save's size, so the older copy is the only candidate of
    // that size.
    for (const DemoFile& file : Files) {
        bool aSave = file.Name == DemoSaveName || file.Name == DemoOldSaveName;
        EXPECT_TRUE(aSave || file.Bytes.size() != Save.size()) << file.Name;
    }
    EXPECT_GT(FileNamed(Files, DemoOldSaveName).AgeSeconds, FileNamed(Files, DemoSaveName).AgeSeconds);

    // Starts from the unnamed byte and adds each byte that differs inside a changed variable.
    std::set<int> expected = {DemoUnnamedOffset};
    int changedValues = 0;
    for (const VariableRecord& record : Module) {
        if (ValueIn(Save, record) == ValueIn(OldSave, record)) continue;
        ++changedValues;
        for (int b = 0; b < TypeSize(record.Type); ++b)
            if (Save[size_t(record.Offset + b)] != OldSave[size_t(record.Offset + b)])
                expected.insert(record.Offset + b);
    }
    std::set<int> differing;
    for (int i = 0; i < DemoSaveSize; ++i)
        if (Save[size_t(i)] != OldSave[size_t(i)]) differing.insert(i);
    // Every differing byte must be one of these, and each of these must differ.
    EXPECT_EQ(differing, expected);
    EXPECT_GE(changedValues, 3);
    EXPECT_LE(changedValues, 6);
    for (const VariableRecord& record : Module)
        EXPECT_NE(int32_t(record.Offset), DemoUnnamedOffset) << "the unnamed byte is named";
    EXPECT_EQ(uint8_t(Save[DemoUnnamedOffset]), DemoUnnamedValue);
    EXPECT_EQ(uint8_t(OldSave[DemoUnnamedOffset]), DemoUnnamedOldValue);
}

// A numeric Find for the gold or the experience lands on the variable.
TEST_F(DemoGame, TheGoldAndTheExperienceStandOnlyWhereTheirVariablesAre) {
    for (const char* value : {"15230", "48211"}) {
        // Each value's two-byte encoding must occur exactly once in the save.
        std::string bytes = ValueBytes(UnsignedWord, value);
        ASSERT_EQ(bytes.size(), 2u);
        EXPECT_EQ(Occurrences(Save, bytes), 1u) << value;
    }
}
