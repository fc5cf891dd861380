// The games screen's list over its file: the highlight bar after loading,
// and a damaged file stopping the program before anything changes.
#include <gtest/gtest.h>

#include "fs/FileSystem.h"
#include "support/GameFixtures.h"
#include "support/ScratchHome.h"

class GamesListLoadTest : public ::testing::Test {
  protected:
    GameListState games;
    ScratchHome dir;
};

TEST_F(GamesListLoadTest, LoadingSetsTheBarOverTheGamesShown) {
    std::string bytes;
    for (int i = 1; i <= 30; ++i) bytes += RecordBytes(MakeGame("G" + std::to_string(i), "C:", "S.DAT", ModuleName(i)));
    dir.MakeFile("GAMEDAT.TSL", bytes);
    LoadGameList(games);
    EXPECT_EQ(games.GameCount, 30);
    EXPECT_EQ(games.Cursor.Count, 30);
    EXPECT_EQ(games.Cursor.Shown, GameListRowsMax);
    EXPECT_EQ(games.Cursor.Sel, 0);
}

TEST_F(GamesListLoadTest, PartialLastRecordStopsTheProgramAndLeavesTheFile) {
    std::string bytes = RecordBytes(MakeGame("Whole", "C:", "S.DAT", "GAME001.MDL")) + std::string(60, 'x');
    dir.MakeFile("GAMEDAT.TSL", bytes);
    EXPECT_EXIT(LoadGameList(games), ::testing::ExitedWithCode(ErrDiskRead), "Runtime error 100");
    EXPECT_EQ(ReadHostFile("GAMEDAT.TSL"), bytes);
}
