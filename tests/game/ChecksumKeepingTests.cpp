// The checksum rules kept by the one write road: a value and its checksum
// written, undone and redone as one step, on small files and on real saves.
#include <fstream>
#include <iterator>
#include <string>

#include "game/GameChecksums.h"
#include "game/OpenGame.h"
#include "support/ModuleTest.h"

namespace {
class ChecksumKeepingTest : public ModuleTest {
protected:
    // The saved game file and its rules file GAME.RUL beside GAME.MDL,
    // opened as the module screen opens them.
    std::vector<std::string> Open(const std::string& bytes, const std::string& rules) {
        WriteHostFile("GAME.RUL", rules);
        LoadGame(bytes, {});
        return LoadChecksumRules(*game);
    }
    SaveWrite Write(int64_t offset, std::string_view bytes) {
        return WriteSaveBytes(*game, offset, bytes.data(), static_cast<int64_t>(bytes.size()));
    }
    std::string Status() const { return ChecksumStatus(game->Checksums); }
};

std::string ReadRealSave(const std::string& path) {
    std::ifstream in("/work/shared/realsaves/" + path, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
}

// The offsets where two files of one size differ, joined by commas.
std::string Differences(const std::string& a, const std::string& b) {
    std::string at;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i]) at += (at.empty() ? "" : ",") + std::to_string(i);
    return at;
}
} // namespace

TEST_F(ChecksumKeepingTest, WithoutARulesFileNothingIsAdded) {
    LoadGame("0123456789", {});
    EXPECT_TRUE(LoadChecksumRules(*game).empty());
    EXPECT_FALSE(game->Checksums.Found);
    EXPECT_EQ(Status(), "");
    const SaveWrite write = Write(2, "A");
    EXPECT_TRUE(write.AlsoWritten.empty());
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), "01A3456789");
}

// The sum byte at 9 follows each change of bytes 0..8, and one undo takes
// back the value and the sum; a redo makes both again.
TEST_F(ChecksumKeepingTest, AValueAndItsChecksumAreOneStep) {
    std::string bytes("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x2D", 10);
    EXPECT_TRUE(Open(bytes, "checksum s sum8 over 0..8 store 1 at 9\n").empty());
    EXPECT_EQ(Status(), "SUMS OK");
    const SaveWrite write = Write(3, "\x14");
    EXPECT_EQ(write.Status, WriteStatus::Written);
    ASSERT_EQ(write.AlsoWritten.size(), 1u);
    EXPECT_EQ(write.AlsoWritten[0].Offset, 9);
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), std::string("\x01\x02\x03\x14\x05\x06\x07\x08\x09\x3D", 10));
    EXPECT_EQ(Status(), "SUMS OK");
    EXPECT_EQ(UndoSaveWrite(*game).Status, WriteStatus::Written);
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), bytes);
    EXPECT_EQ(Status(), "SUMS OK");
    EXPECT_EQ(UndoSaveWrite(*game).Status, WriteStatus::NothingToUndo);
    EXPECT_EQ(RedoSaveWrite(*game).Status, WriteStatus::Written);
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), std::string("\x01\x02\x03\x14\x05\x06\x07\x08\x09\x3D", 10));
    EXPECT_EQ(RedoSaveWrite(*game).Status, WriteStatus::NothingToRedo);
}

// A byte typed over the stored sum stays as typed; the status says the
// rule fails, and a fix writes it right as a step of its own.
TEST_F(ChecksumKeepingTest, AChangeOfTheStoredBytesIsLeftAsTypedAndCanBeFixed) {
    std::string bytes("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x2D", 10);
    Open(bytes, "checksum s sum8 over 0..8 store 1 at 9\n");
    EXPECT_TRUE(Write(9, "\x77").AlsoWritten.empty());
    EXPECT_EQ(ReadHostFile("SAVE.DAT").back(), '\x77');
    EXPECT_EQ(Status(), "BAD s");
    const SaveWrite fix = FixChecksums(*game, -1);
    EXPECT_EQ(fix.Status, WriteStatus::Written);
    EXPECT_EQ(fix.Offset, 9);
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), bytes);
    EXPECT_EQ(Status(), "SUMS OK");
    EXPECT_EQ(FixChecksums(*game, -1).Count, 0); // nothing left to fix
    UndoSaveWrite(*game);
    EXPECT_EQ(ReadHostFile("SAVE.DAT").back(), '\x77');
}

// An undo whose checksum bytes another program changed is refused whole:
// the value stays too.
TEST_F(ChecksumKeepingTest, AnUndoChecksEveryByteOfItsStep) {
    std::string bytes("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x2D", 10);
    Open(bytes, "checksum s sum8 over 0..8 store 1 at 9\n");
    Write(0, "\x02");
    {
        std::fstream f("SAVE.DAT", std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(9);
        f.put('\x55');
    }
    EXPECT_EQ(UndoSaveWrite(*game).Status, WriteStatus::BytesDifferOnUndo);
    EXPECT_EQ(ReadHostFile("SAVE.DAT")[0], '\x02');
}

// One rule's stored byte lies in the next rule's range: the second is
// computed after the first was stored.
TEST_F(ChecksumKeepingTest, ALaterRuleSumsAnEarlierRulesStore) {
    Open(std::string(12, '\0'), "checksum inner sum8 over 0..3 store 1 at 4\nchecksum outer sum8 over 0..9 store 1 at 10\n");
    Write(1, "\x10");
    const std::string file = ReadHostFile("SAVE.DAT");
    EXPECT_EQ(file[4], '\x10');
    EXPECT_EQ(file[10], '\x20'); // 0x10 + 0x10
    Write(2, "\x01");
    EXPECT_EQ(ReadHostFile("SAVE.DAT")[4], '\x11');
    EXPECT_EQ(ReadHostFile("SAVE.DAT")[10], '\x22'); // 0x10 + 0x01 + 0x11
    EXPECT_EQ(Status(), "SUMS OK");
}

// Fixing every rule where the first rule sums the second one's store: the
// first is fixed again after the second, and one undo takes back both
// (the first rule's store written twice in the one step).
TEST_F(ChecksumKeepingTest, FixingAllGoesRoundWhileAFixUpsetsAnEarlierRule) {
    std::string bytes(12, '\0');
    bytes[1] = '\x10';
    Open(bytes, "checksum outer sum8 over 0..9 store 1 at 10\nchecksum inner sum8 over 0..3 store 1 at 4\n");
    EXPECT_EQ(Status(), "BAD outer");
    EXPECT_EQ(FixChecksums(*game, -1).Status, WriteStatus::Written);
    const std::string file = ReadHostFile("SAVE.DAT");
    EXPECT_EQ(file[4], '\x10');
    EXPECT_EQ(file[10], '\x20');
    EXPECT_EQ(Status(), "SUMS OK");
    EXPECT_EQ(UndoSaveWrite(*game).Status, WriteStatus::Written);
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), bytes);
    EXPECT_EQ(RedoSaveWrite(*game).Status, WriteStatus::Written);
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), file);
    EXPECT_EQ(Status(), "SUMS OK");
}

TEST_F(ChecksumKeepingTest, ProblemsAreToldWithTheirLinesAndTheGoodRulesStillWork) {
    const std::vector<std::string> problems =
        Open("0123456789", "checksum a xor8 over 0..4 store 1 at 5\nchecksum b md5 over 0..4 store 1 at 5\n"
                           "checksum c sum8 over 0..40 store 1 at end-1\nlimit hp 0..100\n");
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0], "Line 2: \"md5\" is not an algorithm this build knows.");
    EXPECT_EQ(problems[1], "Line 4: \"limit\" lines are kept but not used by this version.");
    EXPECT_EQ(problems[2], "Line 3: the range 0..40 lies past the end of the file.");
    Write(0, "X");
    EXPECT_EQ(ReadHostFile("SAVE.DAT").substr(0, 6), std::string("X1234") + char('X' ^ '1' ^ '2' ^ '3' ^ '4'));
}

// Another program changed the file: the rules are checked afresh, so the
// next change starts from what the file holds.
TEST_F(ChecksumKeepingTest, AChangeOnDiskIsCheckedAgain) {
    Open(std::string("\x01\x02\x03", 3), "checksum s sum8 over 0..1 store 1 at 2\n");
    WriteHostFile("SAVE.DAT", std::string("\x05\x02\x07", 3));
    ::OpenSaveFile(*game);
    RereadValues(*table, *game);
    EXPECT_EQ(Status(), "SUMS OK");
    Write(1, "\x03");
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), std::string("\x05\x03\x08", 3));
}

TEST_F(ChecksumKeepingTest, RealMemoryCardAlteredBecomesTheOtherCard) {
    const std::string before = ReadRealSave("ps1-card-pair/USA.MCR");
    const std::string after = ReadRealSave("ps1-card-pair/DELSLOT2.MCR");
    if (before.empty() || after.empty()) GTEST_SKIP() << "the real saves are not in /work/shared/realsaves";
    EXPECT_TRUE(Open(before, "checksum frame1 xor8 over 128..254 store 1 at 255\n").empty());
    EXPECT_EQ(Status(), "SUMS OK");
    Write(128, "\xA1"); // 161
    EXPECT_EQ(Differences(ReadHostFile("SAVE.DAT"), after), "");
    EXPECT_EQ(Differences(before, after), "128,255");
    EXPECT_EQ(UndoSaveWrite(*game).Status, WriteStatus::Written);
    EXPECT_EQ(ReadHostFile("SAVE.DAT") == before, true);
}

TEST_F(ChecksumKeepingTest, RealWolfensteinHealthKeepsItsChecksum) {
    const std::string before = ReadRealSave("wolf3d-savegam0/SAVEGAM0.WL6");
    std::ifstream rules(TESSALY_SOURCE_DIR "/docs/examples/WOLF3D.RUL");
    if (before.empty()) GTEST_SKIP() << "the real saves are not in /work/shared/realsaves";
    EXPECT_TRUE(Open(before, std::string(std::istreambuf_iterator<char>(rules), {})).empty());
    EXPECT_EQ(Status(), "SUMS OK");
    EXPECT_EQ(game->Checksums.Checks[0].Stored, 116125u);
    Write(50, std::string("\x64\x00", 2)); // Health 25 -> 100
    const std::string after = ReadHostFile("SAVE.DAT");
    const int64_t end = std::ssize(before);
    // 116,125 ($1C59D) -> 116,275 ($1C633): the low two bytes.
    EXPECT_EQ(Differences(before, after), "50," + std::to_string(end - 4) + "," + std::to_string(end - 3));
    uint32_t stored = 0;
    for (int i = 3; i >= 0; --i) stored = (stored << 8) | uint8_t(after[size_t(end - 4 + i)]);
    EXPECT_EQ(stored, 116275u);
    EXPECT_EQ(UndoSaveWrite(*game).Status, WriteStatus::Written);
    EXPECT_TRUE(ReadHostFile("SAVE.DAT") == before);
}
