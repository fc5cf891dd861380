// The game list file: the record's bytes, reading, writing and the limits of
// 256 games and of a damaged file.
#include <gtest/gtest.h>

#include "fs/FileSystem.h"
#include "game/GameListFile.h"
#include "support/GameFixtures.h"
#include "support/ScratchHome.h"

namespace {
// One field of a record on disk: the length byte, the text and its tail.
std::string Field(uint8_t length, std::string_view text, int size, char tail = '\0') {
    // The field takes size+1 bytes: its length byte, then the text padded with tail up to size
    // characters, where a longer text would be cut.
    std::string s(1, static_cast<char>(length));
    s += text;
    s.resize(static_cast<size_t>(size) + 1, tail);
    return s;
}

std::string DiskRecord(std::string_view name, std::string_view dir, std::string_view file,
                       std::string_view module, char tail = '\0') {
    auto len = [](std::string_view t) { return static_cast<uint8_t>(t.size()); };
    // Fields of 30, 67, 12 and 12 characters give 31+68+13+13 = 125 bytes, so the directory starts
    // at byte 31, the save file at 99 and the module at 112.
    return Field(len(name), name, 30, tail) + Field(len(dir), dir, 67, tail) +
           Field(len(file), file, 12, tail) + Field(len(module), module, 12, tail);
}
} // namespace

class GameListTest : public ::testing::Test {
  protected:
    GameListState games;
    ScratchHome dir;

    // Copies the count and the unlisted count into the state, so the tests see the list as a load
    // leaves it.
    GameListRead Read() {
        const GameListRead read = ReadGameListFile(games.GameList);
        games.GameCount = read.Count;
        games.UnlistedRecords = read.Unlisted;
        return read;
    }
    int Write() { return WriteGameListFile(games.GameList, games.GameCount); }
};

TEST_F(GameListTest, RecordLayoutIsByteExact) {
    games.GameList[0] = MakeGame("Quest", "C:\\GAMES\\QUEST", "SAVE1.DAT", "GAME001.MDL");
    games.GameCount = 1;
    EXPECT_EQ(Write(), DosOk);
    std::string bytes = ReadHostFile("GAMEDAT.TSL");
    ASSERT_EQ(bytes.size(), 125u);
    EXPECT_EQ(bytes, DiskRecord("Quest", "C:\\GAMES\\QUEST", "SAVE1.DAT", "GAME001.MDL"));
    EXPECT_EQ(bytes.substr(31, 15), "\x0E"
                                    "C:\\GAMES\\QUEST");
    EXPECT_EQ(bytes.substr(99, 10), "\x09SAVE1.DAT");
    EXPECT_EQ(bytes.substr(112, 12), "\x0BGAME001.MDL");
}

TEST_F(GameListTest, LoadKeepsFileOrderAndSavesCleanRecords) {
    // Junk after each text, as a program that wrote whatever memory held
    // leaves it; the second record's name claims 200 characters.
    std::string first = DiskRecord("First", "C:", "A.DAT", "GAME001.MDL", '\x7F');
    std::string second = DiskRecord("Second", "C:\\X", "B.DAT", "GAME002.MDL", 'z');
    // A length byte of 200 in a 30-character field; clamped to 30, the name keeps 'Second' and 24
    // 'z' from its tail.
    second[0] = static_cast<char>(200);
    dir.MakeFile("GAMEDAT.TSL", first + second);

    EXPECT_EQ(Read().Error, DosOk);
    ASSERT_EQ(games.GameCount, 2);
    EXPECT_EQ(GameNames(games), "First,Second" + std::string(24, 'z'));
    EXPECT_EQ(games.GameList[1].GameName.Size(), 30) << "the length byte is clamped to its field";
    EXPECT_EQ(games.GameList[1].SaveDirectory.Str(), "C:\\X") << "nothing is read past a field";

    EXPECT_EQ(Write(), DosOk);
    std::string written = ReadHostFile("GAMEDAT.TSL");
    ASSERT_EQ(written.size(), 250u);
    // Written back, every tail is zero, so the junk after the shorter texts is gone.
    EXPECT_EQ(written.substr(0, 125), DiskRecord("First", "C:", "A.DAT", "GAME001.MDL"));
    EXPECT_EQ(written.substr(125),
              DiskRecord("Second" + std::string(24, 'z'), "C:\\X", "B.DAT", "GAME002.MDL"));
}

TEST_F(GameListTest, EmptyFileIsAnEmptyList) {
    dir.MakeFile("GAMEDAT.TSL", "");
    games.GameCount = 5;
    Read();
    EXPECT_EQ(games.GameCount, 0);
    EXPECT_EQ(games.UnlistedRecords, 0);
}

TEST_F(GameListTest, OnlyTheFirst256RecordsAreLoaded) {
    std::string bytes;
    // 258 records, two more than the list holds, so the last two must be counted as unlisted.
    for (int i = 1; i <= 258; ++i)
        bytes += DiskRecord("G" + std::to_string(i), "C:", "S.DAT", ModuleName(1));
    dir.MakeFile("GAMEDAT.TSL", bytes);
    Read();
    EXPECT_EQ(games.GameCount, 256);
    EXPECT_EQ(games.UnlistedRecords, 2);
    EXPECT_EQ(games.GameList[255].GameName.Str(), "G256");
}

TEST_F(GameListTest, PartialLastRecordIsAReadErrorAndLeavesTheFile) {
    // One whole 125-byte record and 60 bytes of a second one.
    std::string bytes = DiskRecord("Whole", "C:", "S.DAT", "GAME001.MDL") + std::string(60, 'x');
    dir.MakeFile("GAMEDAT.TSL", bytes);
    EXPECT_EQ(Read().Error, ErrDiskRead);
    EXPECT_EQ(games.GameCount, 0);
    // A failed read leaves the file exactly as it was.
    EXPECT_EQ(ReadHostFile("GAMEDAT.TSL"), bytes);
}

TEST_F(GameListTest, AMissingFileIsNotFound) {
    EXPECT_EQ(Read().Error, ErrFileNotFound);
    EXPECT_EQ(games.GameCount, 0);
}

TEST_F(GameListTest, AnEmptyListErasesTheFile) {
    dir.MakeFile("GAMEDAT.TSL", DiskRecord("Whole", "C:", "S.DAT", "GAME001.MDL"));
    games.GameCount = 0;
    EXPECT_EQ(Write(), DosOk);
    EXPECT_FALSE(HostPathExists("GAMEDAT.TSL"));
    // The second write finds no file to erase and still reports success.
    EXPECT_EQ(Write(), DosOk) << "a list already gone is what was wanted";
}
