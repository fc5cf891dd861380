#pragma once
// Screen tests of the tools: the game of the module tests, open in its
// scratch start-up directory, with the tools screen run on a key script.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/ModuleTest.h"
#include "tools/ByteView.h"
#include "tools/CompareFiles.h"
#include "tools/CursorKeys.h"
#include "tools/FindValue.h"
#include "game/SearchState.h"
#include "tools/ShowToolError.h"
#include "tools/SplitScreen.h"
#include "tools/ToolCommands.h"
#include "tools/ToolsHelp.h"
#include "tools/ToolsScreen.h"
#include "tools/ToolsState.h"
#include "ui/ScreenKit.h"

using FileBytes = std::vector<uint8_t>;

inline FileBytes BytesOf(std::string_view text) { return FileBytes(text.begin(), text.end()); }
inline std::string TextOf(const FileBytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

class ToolsTest : public ModuleTest {
protected:
    // One visit of the tools screen on the test's game, its cursor on offset 0.
    std::unique_ptr<ToolsSession> tools;

    void SetUp() override {
        ModuleTest::SetUp();
        tools = std::make_unique<ToolsSession>(*game, *table, cluster, 0);
    }

    // A fresh start inside one test, for tables of cases: no files, every
    // state at its starting value.
    void SetUpToolsAgain() {
        TearDown();
        for (const auto& entry : std::filesystem::directory_iterator(scratch.Path()))
            std::filesystem::remove_all(entry.path());
        SetUp();
    }

    // Opens the saved game file with these bytes, as the module screen does.
    void OpenSave(const FileBytes& bytes) {
        WriteHostFile("SAVE.DAT", TextOf(bytes));
        OpenSaveFile();
    }
    void OpenSave(size_t size) {
        FileBytes bytes(size);
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i);
        OpenSave(bytes);
    }

    // Adds a variable to the table as loading a module would.
    void AddVariable(std::string_view name, int32_t offset, int type) {
        VariableRecord& v = table->Records[table->VariableCount];
        v.Name.Set(name);
        v.Offset = offset;
        v.Type = static_cast<int8_t>(type);
        table->ValueTexts[table->VariableCount].Set(
            LiesInsideSaveFile(v, game->SaveFileSize) ? ReadValueText(*game, v) : "");
        ++table->VariableCount;
    }

    FileBytes SaveBytes() { return BytesOf(ReadHostFile("SAVE.DAT")); }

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
        return RunScreen([&] { ToolsScreen(*tools); });
    }
    // Runs the tools screen on the queued keys and expects it to be still
    // waiting for a key afterwards: nothing in the script left it.
    bool ToolsStillRunning() {
        return !RunScreen([&] { ToolsScreen(*tools); });
    }
    // The saved game file and a second file, the screen split on them.
    void SplitOn(const FileBytes& save, const FileBytes& second) {
        OpenSave(save);
        WriteHostFile("SECOND.DAT", TextOf(second));
        game->SecondFileName = GetCurrentDir() + "\\SECOND.DAT";
        game->SplitScreen = true;
        tools->View.RowsShown = SplitRowsShown;
        ASSERT_TRUE(ReopenSecondFile(*tools));
        ASSERT_EQ(game->SaveFileSize, static_cast<int32_t>(std::min(save.size(), second.size())));
    }
    // Puts the screen in the split state, as Split leaves it.
    void SplitTheView() {
        game->SplitScreen = true;
        tools->View.RowsShown = SplitRowsShown;
    }
};

// The screen holds exactly this text from (x, y) on.
inline ::testing::AssertionResult Shows(int x, int y, std::string_view text) {
    const std::string actual = TextAt(x, y, static_cast<int>(text.size()));
    if (actual == text) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at (" << x << ", " << y << ") the screen shows \"" << actual
                                         << "\", not \"" << text << "\"";
}

// The type chooser starts on UnsignedByte; Up and Down step through the
// codes in order, and Enter takes one.
inline void ChooseTypeCode(int code) {
    for (int c = UnsignedByte; c > code; --c) PushScan(ScanUp);
    for (int c = UnsignedByte; c < code; ++c) PushScan(ScanDown);
    PushKey(KeyEnter);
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
