#pragma once
// Screen tests of the tools: an open game whose saved game file and module
// file lie in a fresh temporary directory, which is the current directory
// while a test runs (so the bare 8.3 names resolve there).
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "games/GameList.h"
#include "module/ValueCodec.h"
#include "module/VariableTable.h"
#include "support/ScreenTest.h"
#include "tools/ToolsState.h"
#include "ui/ScreenKit.h"

using Bytes = std::vector<uint8_t>;

inline Bytes BytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

inline void WriteHostFile(const std::string& name, const Bytes& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes ReadHostFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ToolsTest : public ScreenTest {
protected:
    std::filesystem::path OldDir;
    std::filesystem::path Dir;

    void SetUp() override {
        ScreenTest::SetUp();
        OldDir = std::filesystem::current_path();
        char pattern[] = "/tmp/tessaly-tools-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        Dir = pattern;
        std::filesystem::current_path(Dir);
        GameRecord& game = Games.GameList[0];
        game.GameName.Set("Test Game");
        game.SaveDirectory.Set("C:");
        game.SaveFileName.Set("SAVE.DAT");
        game.ModuleFileName.Set("GAME.MDL");
        Games.GameCount = 1;
        Games.CurrentGame = 0;
    }

    void TearDown() override {
        CloseFile(Module.SaveFile);
        CloseFile(Tools.SecondFile);
        std::filesystem::current_path(OldDir);
        std::filesystem::remove_all(Dir);
    }

    // A fresh start inside one test, for tables of cases.
    void SetUpToolsAgain() {
        TearDown();
        SetUp();
    }

    // Opens the saved game file with these bytes, as the module screen does.
    void OpenSave(const Bytes& bytes) {
        CloseFile(Module.SaveFile);
        WriteHostFile("SAVE.DAT", bytes);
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

    Bytes SaveBytes() { return ReadHostFile("SAVE.DAT"); }

    // The records of the module file.
    std::vector<VariableRecord> ModuleFileRecords() {
        Bytes bytes = ReadHostFile("GAME.MDL");
        std::vector<VariableRecord> records(bytes.size() / sizeof(VariableRecord));
        std::memcpy(records.data(), bytes.data(), records.size() * sizeof(VariableRecord));
        return records;
    }
    bool ModuleFileExists() { return std::filesystem::exists("GAME.MDL"); }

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
