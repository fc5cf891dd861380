#pragma once
// A game to edit in a scratch start-up directory: the open game names the
// saved game file SAVE.DAT and the module GAME.MDL there, with an empty
// variable table beside it.
#include <unistd.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/GameRecord.h"
#include "support/ModuleRecords.h"
#include "game/OpenGame.h"
#include "game/ValueCodec.h"
#include "game/VariableTable.h"
#include "support/FileTest.h"
#include "support/ScratchDir.h"
#include "support/ScreenTest.h"
#include "tools/ToolsState.h"

class ModuleTest : public ScreenTest {
protected:
    ScratchDir scratch;
    std::unique_ptr<OpenGame> game;
    std::unique_ptr<VariableTable> table;
    ClusterStateRecord cluster;

    void SetUp() override {
        ScreenTest::SetUp();
        ASSERT_EQ(chdir(scratch.Path().c_str()), 0);
        RecordHomeDirectory(); // where the module file is kept
        GameRecord record{};
        record.GameName.Set("Test Game");
        record.SaveDirectory.Set(GetCurrentDir());
        record.SaveFileName.Set("SAVE.DAT");
        record.ModuleFileName.Set("GAME.MDL");
        if (game) CloseGameFiles(*game);
        game = std::make_unique<OpenGame>(record);
        table = std::make_unique<VariableTable>();
        cluster = ClusterStateRecord{};
    }
    void TearDown() override {
        if (game) CloseGameFiles(*game);
    }

    static void WriteModule(const std::vector<VariableRecord>& records) {
        WriteHostFile("GAME.MDL", RecordBytes(records));
    }
    // Opens SAVE.DAT as the module screen does, for the table operations.
    void OpenSaveFile() {
        ASSERT_EQ(::OpenSaveFile(*game), DosOk);
        game->SaveFileSize = static_cast<int32_t>(FileSizeInBytes(game->SaveFile));
    }
    // Saved game file and module on disk, the save file open and the module loaded.
    void LoadGame(std::string_view saveBytes, const std::vector<VariableRecord>& records) {
        WriteHostFile("SAVE.DAT", std::string(saveBytes));
        WriteModule(records);
        OpenSaveFile();
        ASSERT_EQ(LoadModule(*table, *game), ModuleFileSound);
    }
};
