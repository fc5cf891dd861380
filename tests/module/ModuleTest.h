#pragma once
// A game to edit in a scratch start-up directory: GameList[0] names the
// saved game file SAVE.DAT and the module GAME.MDL there.
#include <unistd.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "games/GameList.h"
#include "module/ModuleRecords.h"
#include "module/ValueCodec.h"
#include "module/VariableTable.h"
#include "support/FileTest.h"
#include "support/ScratchDir.h"
#include "support/ScreenTest.h"

class ModuleTest : public ScreenTest {
protected:
    ScratchDir scratch;

    void SetUp() override {
        ScreenTest::SetUp();
        ASSERT_EQ(chdir(scratch.Path().c_str()), 0);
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
    }

    static void WriteModule(const std::vector<VariableRecord>& records) {
        WriteHostFile("GAME.MDL", RecordBytes(records));
    }
    // Opens SAVE.DAT as the module screen does, for the table operations.
    static void OpenSaveFile() {
        if (Module.SaveFile.Handle >= 0) CloseFile(Module.SaveFile);
        AssignFile(Module.SaveFile, SaveFilePath());
        OpenFile(Module.SaveFile, 1);
        Module.SaveFileSize = static_cast<int32_t>(FileSizeInBytes(Module.SaveFile));
    }
    // Saved game file and module on disk, the save file open and the module loaded.
    static void LoadGame(std::string_view saveBytes, const std::vector<VariableRecord>& records) {
        WriteHostFile("SAVE.DAT", std::string(saveBytes));
        WriteModule(records);
        OpenSaveFile();
        ASSERT_EQ(LoadModule(), ModuleFileSound);
    }
};
