// Typed numbers (TextToNumber) and the case changes of a to z only.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "text/Text.h"

TEST(TextToNumber, ConvertsOrNamesTheFailingPosition) {
    struct Case {
        const char* text;
        int32_t value;
        int code;
    };
    // Code 0 means success; otherwise Value is 0 and the code is the 1-based position of the
    // failing character, so "42 " gives 3, and text of only blanks, or none, fails one past its
    // end ("" 1, "   " 4). Leading blanks are skipped and a sign may come before the $.
    const Case cases[] = {
        {" 42", 42, 0},
        {"42 ", 0, 3},
        {"4 2", 0, 2},
        {"", 0, 1},
        {"   ", 0, 4},
        {"-", 0, 2},
        {"$", 0, 2},
        {"-$", 0, 3},
        {"- 5", 0, 2},
        {"12a", 0, 3},
        {"+7", 7, 0},
        {"  -5", -5, 0},
        {"007", 7, 0},
        {"2147483647", 2147483647, 0},
        {"-2147483647", -2147483647, 0},
        {"-2147483648", 0, 11},  // decimal stops at 2147483647 in magnitude
        {"21474836470", 0, 11},
        {"99999999999999999999", 0, 10},
        {"$7FFFFFFF", 2147483647, 0},
        {"$FFFFFFFF", -1, 0},
        {"$80000000", INT32_MIN, 0},
        {"-$80000000", INT32_MIN, 0},
        {"-$1", -1, 0},
        {"$fF", 255, 0},
        {"$000000001", 1, 0},    // leading zeros are not significant bits
        {"$100000000", 0, 10},
        {"$G", 0, 2},
        {"$-1", 0, 2},
    };
    for (const auto& c : cases) {
        // Decimal overflow is reported at the digit that passes 2147483647, as "21474836470" at
        // its 11th; hexadecimal takes up to 32 significant bits as two's complement, so $FFFFFFFF
        // is -1.
        const ConvertedNumber n = TextToNumber(c.text);
        EXPECT_EQ(n.Value, c.value) << '"' << c.text << '"';
        EXPECT_EQ(n.ConversionCode, c.code) << '"' << c.text << '"';
    }
}

TEST(TextRoutines, ChangeOnlyAsciiLetters) {
    // Only a..z and A..Z change; the bytes 0x84, 0xE1 and 0x8E stay as they are.
    EXPECT_EQ(UpperCaseText("save1.dat \x84\xE1z"), "SAVE1.DAT \x84\xE1Z");
    EXPECT_EQ(LowerCaseText("GAME001.MDL \x8E"), "game001.mdl \x8E");
    // PadRight and RightAligned only add blanks and never cut a longer text, while FitText both
    // pads and cuts to the exact width.
    EXPECT_EQ(PadRight("", 12), std::string(12, ' '));
    EXPECT_EQ(PadRight("GAME001.MDL", 12), "GAME001.MDL ");
    EXPECT_EQ(PadRight("ABCDEFGH.IJK", 12), "ABCDEFGH.IJK");
    EXPECT_EQ(PadRight("ABCDEFGH.IJKL", 12), "ABCDEFGH.IJKL");
    EXPECT_EQ(RightAligned(512, 9), "      512");
    EXPECT_EQ(RightAligned(-7, 3), " -7");
    EXPECT_EQ(RightAligned(1234567890, 9), "1234567890");
    EXPECT_EQ(FitText("GOLD", 6), "GOLD  ");
    EXPECT_EQ(FitText("GOLDEN", 4), "GOLD");
    EXPECT_EQ(TrimRight("AB C  "), "AB C");
    EXPECT_EQ(TrimRight("   "), "");
}

TEST(WrapWords, FillsEachRowWithTheWordsThatFit) {
    using Rows = std::vector<std::string>;
    struct Case {
        const char* text;
        int width;
        Rows rows;
    };
    // An empty text gives no rows and each line break ends a row, so three breaks in a row give
    // two empty rows and a final break one; byte 0xFF binds two words and shows as a blank.
    const Case cases[] = {
        {"", 10, {}},
        {"one", 10, {"one"}},
        {"one two three", 7, {"one two", "three"}}, // a row exactly as wide as allowed
        {"one two three", 6, {"one", "two", "three"}},
        {"one  two   three", 8, {"one  two", "three"}}, // blanks inside a row stay, at its end go
        {"  one two  ", 20, {"one two"}},
        {"a verylongword b", 4, {"a", "verylongword", "b"}}, // too wide: whole, alone
        {"one\ntwo", 20, {"one", "two"}},
        {"one\n\n\ntwo", 20, {"one", "", "", "two"}},
        {"one two\n", 20, {"one two", ""}},
        {"one two\xFFthree", 9, {"one", "two three"}}, // joined words move together
        {"a\xFFverylongword", 4, {"a verylongword"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WrapWords(c.text, c.width), c.rows) << '"' << c.text << "\" in " << c.width;
}
