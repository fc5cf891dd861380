#include <climits>

#include "module/ModuleTest.h"

TEST(CheckValueText, AcceptsExactlyEachTypesRange) {
    struct Case {
        int type;
        const char* text;
        bool accepted;
    };
    const Case cases[] = {
        {SignedLong, "2147483646", true},
        {SignedLong, "-2147483647", true},
        {SignedLong, "2147483647", false},   // both 32-bit extremes are refused
        {SignedLong, "$7FFFFFFF", false},
        {SignedLong, "-2147483648", false},  // does not even convert
        {SignedLong, "$80000000", false},
        {SignedLong, "$FFFFFFFF", true},
        {UnsignedWord, "0", true},
        {UnsignedWord, "65535", true},
        {UnsignedWord, "65536", false},
        {UnsignedWord, "-1", false},
        {SignedWord, "-32768", true},
        {SignedWord, "32767", true},
        {SignedWord, "32768", false},
        {UnsignedByte, "255", true},
        {UnsignedByte, "$FF", true},
        {UnsignedByte, "-1", false},
        {UnsignedByte, "256", false},
        {SignedByte, "-128", true},
        {SignedByte, "127", true},
        {SignedByte, "128", false},
        {SignedByte, " 42", true},
        {SignedByte, "42 ", false},
        {SignedByte, "4 2", false},
        {SignedByte, "abc", false},
        {5, "any t", true},
        {5, "123456", false},  // longer than the field would spill into the next bytes
        {21, "x", false},      // no such type
        {-5, "1", false},
    };
    for (const auto& c : cases) EXPECT_EQ(CheckValueText(c.type, c.text), c.accepted) << c.type << " \"" << c.text << '"';
}

TEST(TypeInfo, WidthsAndLabelsFitTheirFields) {
    // Each numeric entry width is the length of the longest value the type can show.
    const std::pair<int, std::vector<uint8_t>> longest[] = {
        {SignedLong, {0, 0, 0, 0x80}}, {UnsignedWord, {0xFF, 0xFF}}, {SignedWord, {0, 0x80}},
        {UnsignedByte, {0xFF}},        {SignedByte, {0x80}},
    };
    for (const auto& [type, bytes] : longest)
        EXPECT_EQ(EntryWidth(type), static_cast<int>(NumberValueText(type, bytes.data()).size())) << type;
    for (int code = FirstType; code <= LastType; ++code) {
        EXPECT_EQ(TypeLabel(code).size(), 10u) << code;
        EXPECT_EQ(TypeRangeText(code).size(), 17u) << code;
        if (code > 0) {
            EXPECT_EQ(EntryWidth(code), code);
        }
    }
    EXPECT_EQ(TypeLabel(1), "1 letter  ");
    EXPECT_EQ(TypeLabel(9), "9 letters ");
    EXPECT_EQ(TypeLabel(10), "10 letters");
    EXPECT_EQ(TypeRangeText(SignedWord), "   +/- 32,767    ");
    for (int bad : {-5, 21, 127, -128}) {
        EXPECT_EQ(TypeSize(bad), 0);
        EXPECT_EQ(EntryWidth(bad), 0);
        EXPECT_EQ(TypeLabel(bad), "?         ");
        EXPECT_EQ(TypeRangeText(bad).size(), 17u);
    }
}


class ValueFileTest : public ModuleTest {
protected:
    // A 16-byte saved game file of 0xAA with one variable at offset 4.
    void OneVariable(int type, std::string_view saveBytes = std::string(16, '\xAA')) {
        LoadGame(saveBytes, {Var("V", 4, type)});
        Module.CurrentVariable = 0;
    }
    void Store(std::string_view text) {
        Module.ValueTexts[0].Set(text);
        WriteValue();
    }
};

TEST_F(ValueFileTest, WritesNumbersLeastSignificantByteFirstAndReadsThemBack) {
    struct Case {
        int type;
        const char* text;
        std::string bytes;
        const char* readBack;
    };
    const Case cases[] = {
        {SignedLong, "$FFFFFFFF", Bytes({0xFF, 0xFF, 0xFF, 0xFF}), "-1"},
        {SignedLong, "-2", Bytes({0xFE, 0xFF, 0xFF, 0xFF}), "-2"},
        {SignedLong, "305419896", Bytes({0x78, 0x56, 0x34, 0x12}), "305419896"},
        {UnsignedWord, "$1234", Bytes({0x34, 0x12}), "4660"},
        {UnsignedWord, "65535", Bytes({0xFF, 0xFF}), "65535"},
        {SignedWord, "-2", Bytes({0xFE, 0xFF}), "-2"},
        {SignedWord, "-1", Bytes({0xFF, 0xFF}), "-1"},
        {UnsignedByte, "200", Bytes({0xC8}), "200"},
        {UnsignedByte, "$FF", Bytes({0xFF}), "255"},
        {SignedByte, "-128", Bytes({0x80}), "-128"},
        {SignedByte, "007", Bytes({0x07}), "7"},
    };
    for (const auto& c : cases) {
        OneVariable(c.type);
        Store(c.text);
        std::string expected(16, '\xAA');
        expected.replace(4, c.bytes.size(), c.bytes);
        EXPECT_EQ(ReadHostFile("SAVE.DAT"), expected) << c.type << " " << c.text;
        EXPECT_EQ(ReadValueText(0), c.readBack) << c.type << " " << c.text;
        CloseFile(Module.SaveFile);
    }
}

TEST_F(ValueFileTest, TextWritesItsLettersAndOneEndingZero) {
    // A B 0 X Y Z V W shows AB; typing Q leaves the rest of the field alone.
    OneVariable(8, "....AB" + Bytes({0}) + "XYZVW....");
    EXPECT_EQ(Module.ValueTexts[0].Str(), "AB");
    Store("Q");
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), "....Q" + Bytes({0, 0}) + "XYZVW....");

    // A full-length text writes no 0, not even into the next byte.
    OneVariable(4, "....abcd........");
    EXPECT_EQ(ReadValueText(0), "abcd");
    Store("WXYZ");
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), "....WXYZ........");
}

TEST_F(ValueFileTest, NothingIsWrittenThatCouldCorruptTheFile) {
    const std::string before(16, '\xAA');
    // A numeric text that does not convert.
    OneVariable(SignedWord);
    Store("12x");
    // A variable reaching past the end of the file is never written, so the
    // file cannot grow.
    LoadGame(before, {Var("Past", 14, SignedLong), Var("Bad", 2, 33), Var("Neg", -1, UnsignedByte)});
    for (int i = 0; i < 3; ++i) {
        Module.CurrentVariable = i;
        Store("1");
    }
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), before);
}

TEST_F(ValueFileTest, ReadsWhatTheBytesHold) {
    std::string save = Bytes({0x34, 0x12, 0xFE, 0xFF, 'H', 'i', 13, 0, 'x', 0, 'y', 0xFF, 0x80});
    LoadGame(save, {Var("w", 0, UnsignedWord), Var("sw", 2, SignedWord), Var("t", 4, 6), Var("z", 9, 3),
                    Var("b", 11, UnsignedByte), Var("sb", 12, SignedByte), Var("l", 0, SignedLong)});
    // A text stops at its first 0 byte; one that begins with 0 is empty; a
    // byte 13 stays in the value (the screen shows it as a blank).
    const char* expected[] = {"4660", "-2", "Hi\r", "", "255", "-128", "-126412"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(ReadValueText(i), expected[i]) << i;
        EXPECT_EQ(Module.ValueTexts[i].Str(), expected[i]) << i;
    }
}

TEST_F(ValueFileTest, ReadingPastTheEndOfTheFile) {
    LoadGame(Bytes({1, 2, 3, 'A', 'B'}), {Var("l", 2, SignedLong), Var("t", 3, 6), Var("far", 100, SignedWord)});
    // The missing bytes of a number count as 0; a text ends at the end.
    EXPECT_EQ(ReadValueText(0), std::to_string(0x424103));
    EXPECT_EQ(ReadValueText(1), "AB");
    EXPECT_EQ(ReadValueText(2), "0");
    // The load itself only reads variables that lie wholly inside.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Module.ValueTexts[i].Str(), "") << i;
}

TEST_F(ValueFileTest, DamagedRecordsReadNothing) {
    LoadGame("0123456789", {Var("bad type", 0, 21), Var("negative", -2, UnsignedWord)});
    EXPECT_EQ(ReadValueText(0), "");
    EXPECT_EQ(ReadValueText(1), "");
    EXPECT_EQ(ReadValueText(-1), "");
    EXPECT_EQ(ReadValueText(TableSlots), "");
}
