// The value codec: the range each type accepts, and the widths and labels
// of the type table.
#include <climits>

#include "support/ModuleTest.h"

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
