// The further variable types on the module screen and in the module file:
// values shown and changed through Enter, the status panel, refusals, and a
// module with a variable of every type.
#include <fstream>
#include <iterator>

#include "module/ModuleScreen.h"
#include "support/ModuleTest.h"
#include "module/WriteListing.h"
#include "text/Text.h"
#include "ui/ScreenKit.h"

namespace {
class FurtherTypesModuleTest : public ModuleTest {
protected:
    bool RunModuleScreen() {
        // A handle of 0 or more marks an open save file, and it is closed before the screen runs.
        if (game->SaveFile.Handle >= 0) CloseFile(game->SaveFile);
        return RunScreen([&] { ModuleScreen(*game, cluster); });
    }
    // Enter on the variable under the bar, the text, Enter, Esc.
    static void TypeValue(std::string_view text) {
        // Enter opens the variable under the bar for typing. After the value, the Esc key leaves
        // the module screen, so the run ends on its own.
        PushKey(KeyEnter);
        PushText(text);
        PushKey(KeyEnter);
        PushKey(KeyEsc);
    }
};

// A value for each type that differs from what zero bytes read.
std::string SampleValue(int type) {
    // A text type gets as many letters as TextLetters gives, the first one changed, so 8 letters
    // gives "WQQQQQQQ".
    if (IsTextType(type)) return std::string(static_cast<size_t>(TextLetters(type)), 'Q').replace(0, 1, "W");
    if (IsFloatType(type)) return "-1.5";
    if (type <= BitType(0) && type >= BitType(7)) return "1";
    if (type == LowNibble || type == HighNibble) return "9";
    return "42";
}
} // namespace

// 0x000F4240 is 1000000 and 0x001E8480 is 2000000, stored with the high byte first. Typing the new
// value must change only bytes 2980 to 2983 of the 3000 bytes of 0xA5.
TEST_F(FurtherTypesModuleTest, BigEndianFundsChangeOnlyTheirFourBytes) {
    std::string save(3000, '\xA5');
    save.replace(2980, 4, Bytes({0x00, 0x0F, 0x42, 0x40}));
    WriteHostFile("SAVE.DAT", save);
    WriteModule({Var("Funds", 2980, SignedLongBe)});
    EXPECT_FALSE(RunModuleScreen());
    EXPECT_EQ(TextAt(3, 2, 42), "Funds                 1000000             ");
    EXPECT_EQ(TextAt(48, 5, 23), "Variable Type : NUMERIC");
    EXPECT_EQ(TextAt(48, 6, 32), "Range : 4-byte BE +/- 2147483648");

    HeadlessReset();
    TypeValue("2000000");
    ASSERT_TRUE(RunModuleScreen());
    save.replace(2980, 4, Bytes({0x00, 0x1E, 0x84, 0x80}));
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), save);
}

// Each byte 0x11 has bits 0 and 4 set. Clearing Flag 0 turns byte 0 into 0x10, and two steps down,
// setting Flag 1 turns byte 1 into 0x11 | 0x02 = 0x13.
TEST_F(FurtherTypesModuleTest, ABitChangesOnlyItself) {
    WriteHostFile("SAVE.DAT", Bytes({0x11, 0x11}));
    WriteModule({Var("Flag 0", 0, BitType(0)), Var("Flag 4", 0, BitType(4)), Var("Flag 1", 1, BitType(1))});
    EXPECT_FALSE(RunModuleScreen());
    EXPECT_EQ(TextAt(3, 2, 25), "Flag 0                1  ");
    EXPECT_EQ(TextAt(3, 3, 25), "Flag 4                1  ");
    EXPECT_EQ(TextAt(3, 4, 25), "Flag 1                0  ");
    EXPECT_EQ(TextAt(48, 6, 19), "Range : bit 0 0 or ");

    HeadlessReset();
    TypeValue("0");
    ASSERT_TRUE(RunModuleScreen());
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), Bytes({0x10, 0x11}));

    HeadlessReset();
    PushScan(ScanDown);
    PushScan(ScanDown);
    TypeValue("1");
    ASSERT_TRUE(RunModuleScreen());
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), Bytes({0x10, 0x13}));
}

// The first byte, 5, gives the length, so "Hello" is shown and "XYZ!" is not. Typing "Hi" writes
// length 2 and the two letters, leaving "llo" and the rest as they were: "\x02HilloXYZ!".
TEST_F(FurtherTypesModuleTest, ACountedTextWritesItsLengthAndLeavesTheRest) {
    const std::string save = "\x05HelloXYZ!";
    WriteHostFile("SAVE.DAT", save);
    WriteModule({Var("Name", 0, CountedText(8))});
    EXPECT_FALSE(RunModuleScreen());
    EXPECT_EQ(TextAt(3, 2, 30), "Name                  Hello   ");
    EXPECT_EQ(TextAt(48, 5, 20), "Variable Type : TEXT");
    EXPECT_EQ(TextAt(48, 6, 32), "Range : 8 letters, length first ");
    for (int x = 25; x < 33; ++x) EXPECT_EQ(AttrAt(x, 2), Attr(White, Cyan)) << "the bar is 8 wide";

    HeadlessReset();
    TypeValue("Hi");
    ASSERT_TRUE(RunModuleScreen());
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), "\x02HilloXYZ!");
}

// Each typed text is out of range for its type, so the screen stops at the error box and the four
// bytes are left unchanged.
TEST_F(FurtherTypesModuleTest, RefusedValuesShowTheInvalidValueBox) {
    struct Case {
        VariableRecord var;
        const char* typed;
    };
    const Case cases[] = {
        {Var("Flag", 0, BitType(3)), "2"},
        {Var("Money", 0, Bcd8), "-1"},
        {Var("Speed", 0, Float32), "nan"},
        {Var("Speed", 0, Float32Be), "1e39"},
        {Var("Count", 0, UnsignedLong), "-1"},
    };
    for (const auto& c : cases) {
        WriteHostFile("SAVE.DAT", "abcd");
        WriteModule({c.var});
        HeadlessReset();
        PushKey(KeyEnter);
        PushText(c.typed);
        PushKey(KeyEnter);
        EXPECT_FALSE(RunModuleScreen()) << c.typed;
        EXPECT_NE(ScreenDump().find("INVALID VALUE"), std::string::npos) << c.typed;
        EXPECT_EQ(ReadHostFile("SAVE.DAT"), "abcd") << c.typed;
    }
}

// Every type, one variable each, side by side in one saved game file.
TEST_F(FurtherTypesModuleTest, AModuleOfEveryTypeGoesToItsFileAndBack) {
    std::vector<VariableRecord> records;
    // Variables are packed one after another, so at the end offset is the total size of the saved
    // game file.
    int32_t offset = 0;
    for (int i = 0; i < TypeCount(); ++i) {
        const int code = TypeCodeAt(i);
        records.push_back(Var("T" + std::to_string(code), offset, code));
        offset += TypeSize(code);
    }
    // A zero-filled file makes every SampleValue differ from what was there before.
    LoadGame(std::string(size_t(offset), '\0'), records);
    ASSERT_EQ(table->VariableCount, TypeCount());
    for (int i = 0; i < table->VariableCount; ++i) {
        const int code = table->Records[i].Type;
        ASSERT_EQ(WriteValue(*table, *game, i, SampleValue(code)).Status, WriteStatus::Written) << code;
    }
    const std::string written = ReadHostFile("SAVE.DAT");
    EXPECT_EQ(ReadHostFile("GAME.MDL"), RecordBytes(records));

    // Read again from a fresh load: every value as it was typed.
    CloseGameFiles(*game);
    // Running SetUp again gives a fresh fixture over the files just written, so the values below
    // come from disk alone.
    SetUp();
    OpenSaveFile();
    ASSERT_EQ(LoadModule(*table, *game), ModuleFileSound);
    for (int i = 0; i < table->VariableCount; ++i) {
        const int code = table->Records[i].Type;
        EXPECT_EQ(table->ValueTexts[i].Str(), SampleValue(code)) << code;
    }
    // Saving again must reproduce the module file exactly and leave the saved game file as
    // written.
    ASSERT_EQ(SaveModule(*table, *game), 0);
    EXPECT_EQ(ReadHostFile("GAME.MDL"), RecordBytes(records)) << "the module file byte for byte";
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), written);

    const std::string listing = ListingText(*game, *table);
    for (int i = 0; i < table->VariableCount; ++i) {
        const int code = table->Records[i].Type;
        const std::string line = ListingLine(*table, i);
        // Each listing line must hold the type's label and range text, two spaces apart, and must
        // appear in the full listing.
        EXPECT_NE(line.find(std::string(TypeLabel(code)) + "  " + std::string(TypeRangeText(code))), std::string::npos)
            << line;
        EXPECT_NE(listing.find(line), std::string::npos) << code;
    }
}

// A module file written by this build loads in one that does not know a
// code: such a variable shows no value and its bytes are never written.
TEST_F(FurtherTypesModuleTest, UnknownCodesStillLoadAndTouchNothing) {
    WriteHostFile("SAVE.DAT", "abcd");
    // Code -121 is not a known type, and the variable after it must still load as usual.
    WriteModule({Var("Later", 0, -121), Var("Known", 1, UnsignedByte)});
    EXPECT_FALSE(RunModuleScreen());
    EXPECT_EQ(TextAt(3, 2, 25), "Later                    ");
    EXPECT_EQ(TextAt(48, 5, 17), "Variable Type : ?");

    HeadlessReset();
    PushKey(KeyEnter);
    // Enter on the unknown variable, then Esc twice, leaves the screen without any value to write.
    PushKey(KeyEsc);
    PushKey(KeyEsc);
    ASSERT_TRUE(RunModuleScreen());
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), "abcd");
}

TEST_F(FurtherTypesModuleTest, RealBigEndianFundsOnTheModuleScreen) {
    std::ifstream in("/work/shared/realsaves/micropolis-haight/HAIGHT.CTY", std::ios::binary);
    // When the saved game file is not on disk, the test is skipped instead of failed.
    if (!in) GTEST_SKIP() << "the real save is not here";
    std::string save(std::istreambuf_iterator<char>(in), {});
    WriteHostFile("SAVE.DAT", save);
    WriteModule({Var("Funds", 2980, SignedLongBe)});
    TypeValue("2000000");
    ASSERT_TRUE(RunModuleScreen());
    // Only the four bytes at 2980 may change. They hold 2000000 with the high byte first, and
    // every other byte of the file must stay as it was.
    save.replace(2980, 4, Bytes({0x00, 0x1E, 0x84, 0x80}));
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), save);
}
