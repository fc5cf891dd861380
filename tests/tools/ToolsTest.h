#pragma once
// Screen tests of the tools: an open game whose saved game file and module
// file lie in a fresh temporary directory, which is the current directory
// while a test runs (so the bare 8.3 names resolve there).
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "games/GameList.h"
#include "module/ValueCodec.h"
#include "module/VariableTable.h"
#include "support/FileTest.h"
#include "support/ScratchDir.h"
#include "support/ScreenTest.h"
#include "tools/ToolsState.h"
#include "ui/ScreenKit.h"

using Bytes = std::vector<uint8_t>;

inline Bytes BytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }
inline std::string TextOf(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

class ToolsTest : public ScreenTest {
protected:
    std::unique_ptr<ScratchDir> Scratch;

    void SetUp() override {
        ScreenTest::SetUp();
        Scratch = std::make_unique<ScratchDir>();
        ASSERT_EQ(chdir(Scratch->Path().c_str()), 0);
        GameRecord& game = Games.GameList[0];
        game.GameName.Set("Test Game");
        game.SaveDirectory.Set(GetCurrentDir());
        game.SaveFileName.Set("SAVE.DAT");
        game.ModuleFileName.Set("GAME.MDL");
        Games.GameCount = 1;
        Games.CurrentGame = 0;
    }

    void TearDown() override {
        if (Module.SaveFile.Handle >= 0) CloseFile(Module.SaveFile);
        if (Tools.SecondFile.Handle >= 0) CloseFile(Tools.SecondFile);
        Scratch.reset();
    }

    // A fresh start inside one test, for tables of cases.
    void SetUpToolsAgain() {
        TearDown();
        SetUp();
    }

    // Opens the saved game file with these bytes, as the module screen does.
    void OpenSave(const Bytes& bytes) {
        if (Module.SaveFile.Handle >= 0) CloseFile(Module.SaveFile);
        WriteHostFile("SAVE.DAT", TextOf(bytes));
        AssignFile(Module.SaveFile, "SAVE.DAT");
        OpenFile(Module.SaveFile, 1);
        Module.SaveFileSize = static_cast<int32_t>(bytes.size());
    }
    void OpenSave(size_t size) {
        Bytes bytes(size);
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i);
        OpenSave(bytes);
    }

    // Adds a variable to the table as loading a module would.
    void AddVariable(std::string_view name, int32_t offset, int type) {
        VariableRecord& v = Module.Records[Module.VariableCount];
        v.Name.Set(name);
        v.Offset = offset;
        v.Type = static_cast<int8_t>(type);
        Module.ValueTexts[Module.VariableCount].Set(LiesInsideSaveFile(v) ? ReadValueText(Module.VariableCount) : "");
        ++Module.VariableCount;
    }

    Bytes SaveBytes() { return BytesOf(ReadHostFile("SAVE.DAT")); }

    // The records of the module file.
    std::vector<VariableRecord> ModuleFileRecords() {
        const std::string bytes = ReadHostFile("GAME.MDL");
        std::vector<VariableRecord> records(bytes.size() / sizeof(VariableRecord));
        std::memcpy(records.data(), bytes.data(), records.size() * sizeof(VariableRecord));
        return records;
    }
    bool ModuleFileExists() { return HostPathExists("GAME.MDL"); }

    // Runs the tools screen on the queued keys followed by Esc; true when it
    // returned (the test fails on a screen that was still waiting).
    bool RunTools() {
        PushKey(KeyEsc);
        return RunScreen(ToolsScreen);
    }
    // Runs the tools screen on the queued keys and expects it to be still
    // waiting for a key afterwards: nothing in the script left it.
    bool ToolsStillRunning() { return !RunScreen(ToolsScreen); }
};

// The screen holds exactly this text from (x, y) on.
inline ::testing::AssertionResult Shows(int x, int y, std::string_view text) {
    const std::string actual = TextAt(x, y, static_cast<int>(text.size()));
    if (actual == text) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at (" << x << ", " << y << ") the screen shows \"" << actual
                                         << "\", not \"" << text << "\"";
}

// A key script: characters as typed, and extended keys by scan code.
struct Key {
    uint8_t Char;
    uint8_t Scan;
};
inline Key Scan(uint8_t scan) { return {0, scan}; }
inline void Push(std::initializer_list<Key> keys) {
    for (Key k : keys) k.Char ? PushKey(k.Char) : PushScan(k.Scan);
}
inline void Type(std::string_view text) {
    PushText(text);
    PushKey(KeyEnter);
}
