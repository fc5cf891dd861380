// The further variable types: each one's edge values going to bytes and
// back, their byte orders and checks, and the texts' three forms.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "game/ValueCodec.h"
#include "gtest/gtest.h"

namespace {
// Upper-case hex pairs joined by single spaces, so the expected bytes can be written as plain
// strings; an empty input gives an empty string.
std::string Hex(std::string_view bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        static const char digits[] = "0123456789ABCDEF";
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The whole string is passed as the value's bytes, its length included.
std::string BackToText(int type, const std::string& bytes) {
    return ValueTextOf(type, reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size()));
}

// Every table code that is not a designed type, in table order; the table test below checks these
// codes as the full set of further types.
std::vector<int> EveryFurtherType() {
    std::vector<int> codes;
    for (int i = 0; i < TypeCount(); ++i)
        if (!IsDesignedType(TypeCodeAt(i))) codes.push_back(TypeCodeAt(i));
    return codes;
}
} // namespace

TEST(FurtherTypes, EdgeValuesGoToTheirBytesAndBack) {
    struct Case {
        int type;
        const char* typed;
        const char* bytes; // as hexadecimal pairs
        const char* shown; // nullptr: as typed
    };
    // Integers here are little-endian unless the type ends in Be, and a $ reads hex but is shown
    // in decimal, so $DEADBEEF is EF BE AD DE, shown 3735928559. PascalReal keeps its exponent in
    // the first byte, 0x81 for 1 and 0x80 for 0.5, and the sign in the last byte's top bit; 100 is
    // 1.5625 × 2^6, so 0x87 and a top byte 0x48. BCD puts two decimal digits in each byte, high
    // first, so 1234 is 12 34.
    const Case cases[] = {
        {UnsignedLong, "0", "00 00 00 00", nullptr},
        {UnsignedLong, "4294967295", "FF FF FF FF", nullptr},
        {UnsignedLong, "$DEADBEEF", "EF BE AD DE", "3735928559"},
        {Signed24, "-8388608", "00 00 80", nullptr},
        {Signed24, "8388607", "FF FF 7F", nullptr},
        {Signed24, "0", "00 00 00", nullptr},
        {Signed24, "-1", "FF FF FF", nullptr},
        {Unsigned24, "16777215", "FF FF FF", nullptr},
        {Unsigned24, "0", "00 00 00", nullptr},
        {Signed64, "-9223372036854775808", "00 00 00 00 00 00 00 80", nullptr},
        {Signed64, "9223372036854775807", "FF FF FF FF FF FF FF 7F", nullptr},
        {Signed64, "0", "00 00 00 00 00 00 00 00", nullptr},
        {Unsigned64, "18446744073709551615", "FF FF FF FF FF FF FF FF", nullptr},
        {Unsigned64, "0", "00 00 00 00 00 00 00 00", nullptr},
        {SignedWordBe, "-32768", "80 00", nullptr},
        {SignedWordBe, "32767", "7F FF", nullptr},
        {SignedWordBe, "-13277", "CC 23", nullptr},
        {UnsignedWordBe, "65535", "FF FF", nullptr},
        {UnsignedWordBe, "52259", "CC 23", nullptr},
        {UnsignedWordBe, "0", "00 00", nullptr},
        {SignedLongBe, "-2147483648", "80 00 00 00", nullptr},
        {SignedLongBe, "2147483647", "7F FF FF FF", nullptr},
        {SignedLongBe, "2000000", "00 1E 84 80", nullptr},
        {SignedLongBe, "0", "00 00 00 00", nullptr},
        {UnsignedLongBe, "4294967295", "FF FF FF FF", nullptr},
        {UnsignedLongBe, "1000000", "00 0F 42 40", nullptr},
        {Float32, "1.5", "00 00 C0 3F", nullptr},
        {Float32, "0", "00 00 00 00", nullptr},
        {Float32, "-0", "00 00 00 80", nullptr},
        {Float32, "3.4028235e38", "FF FF 7F 7F", nullptr},
        {Float32, "-3.4028235e38", "FF FF 7F FF", nullptr},
        {Float32, "1e-45", "01 00 00 00", nullptr},  // the smallest above zero
        {Float32, "0.1", "CD CC CC 3D", nullptr},
        {Float32, " +2.50", "00 00 20 40", "2.5"},
        {Float32Be, "1.5", "3F C0 00 00", nullptr},
        {Float32Be, "-0", "80 00 00 00", nullptr},
        {Float64, "1.5", "00 00 00 00 00 00 F8 3F", nullptr},
        {Float64, "-0", "00 00 00 00 00 00 00 80", nullptr},
        {Float64, "1.7976931348623e308", "B0 FF FF FF FF FF EF 7F", nullptr},
        {Float64, "5e-324", "01 00 00 00 00 00 00 00", nullptr},
        {Float64, "0.1", "9A 99 99 99 99 99 B9 3F", nullptr},
        {PascalReal, "1", "81 00 00 00 00 00", nullptr},
        {PascalReal, "-1", "81 00 00 00 00 80", nullptr},
        {PascalReal, "0", "00 00 00 00 00 00", nullptr},
        {PascalReal, "0.5", "80 00 00 00 00 00", nullptr},
        {PascalReal, "1.5", "81 00 00 00 00 40", nullptr},
        {PascalReal, "100", "87 00 00 00 00 48", nullptr},
        {PascalReal, "0.1", "7D CD CC CC CC 4C", nullptr},
        {PascalReal, "1.701411834603e38", "FF FF FF FF FF 7F", nullptr},
        {PascalReal, "-1.701411834603e38", "FF FF FF FF FF FF", nullptr},
        {PascalReal, "2.938735877056e-39", "01 00 00 00 00 00", nullptr},
        {Bcd8, "0", "00", nullptr},
        {Bcd8, "99", "99", nullptr},
        {Bcd8, "42", "42", nullptr},
        {Bcd16, "9999", "99 99", nullptr},
        {Bcd16, "1234", "12 34", nullptr},
        {Bcd16, "7", "00 07", nullptr},
        {Bcd32, "99999999", "99 99 99 99", nullptr},
        {Bcd32, "0", "00 00 00 00", nullptr},
        {LowNibble, "15", "0F", nullptr},
        {LowNibble, "0", "00", nullptr},
        {HighNibble, "15", "F0", nullptr},
        {HighNibble, "$A", "A0", "10"},
        {BitType(0), "1", "01", nullptr},
        {BitType(7), "1", "80", nullptr},
        {BitType(3), "0", "00", nullptr},
    };
    // Every case must pass the check, give its bytes and read back to its typed text or to shown,
    // so writing and reading agree.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(TypeLabel(c.type)) + std::string(TypeRangeText(c.type)) + " \"" + c.typed + '"');
        ASSERT_TRUE(CheckValueText(c.type, c.typed));
        const std::string bytes = ValueBytes(c.type, c.typed);
        EXPECT_EQ(Hex(bytes), c.bytes);
        EXPECT_EQ(BackToText(c.type, bytes), c.shown ? c.shown : c.typed);
    }
}

TEST(FurtherTypes, RefuseWhatTheirBytesCannotHold) {
    struct Case {
        int type;
        const char* typed;
    };
    // Each refused number lies one past its type's range, carries a sign the type cannot hold, or
    // is text the parser rejects, such as a trailing space, a comma, NaN or an infinity; each
    // refused text is longer than its field.
    const Case cases[] = {
        {UnsignedLong, "4294967296"}, {UnsignedLong, "-1"},   {UnsignedLong, "$100000000"},
        {Signed24, "8388608"},        {Signed24, "-8388609"}, {Unsigned24, "16777216"},
        {Signed64, "9223372036854775808"}, {Signed64, "-9223372036854775809"},
        {Unsigned64, "18446744073709551616"}, {Unsigned64, "$10000000000000000"}, {Unsigned64, "-1"},
        {SignedWordBe, "32768"},      {SignedWordBe, "$FFFF"}, {UnsignedWordBe, "65536"},
        {SignedLongBe, "2147483648"}, {UnsignedLongBe, "4294967296"},
        {Float32, "nan"},             {Float32, "inf"},       {Float32, "-inf"},  {Float32, "3.5e38"},
        {Float32, "1e-50"},           {Float32, "1.5 "},      {Float32, "1,5"},   {Float32, "$10"},
        {Float32, "+-1"},             {Float32, ""},          {Float32, "-"},
        {Float64, "1e309"},           {Float64, "NaN"},       {Float64, "infinity"},
        {PascalReal, "1.8e38"},       {PascalReal, "1e-40"},  {PascalReal, "inf"},
        {Bcd8, "100"},                {Bcd8, "-1"},           {Bcd16, "10000"},   {Bcd32, "100000000"},
        {LowNibble, "16"},            {HighNibble, "-1"},
        {BitType(0), "2"},            {BitType(5), "-1"},     {BitType(7), "x"},
        {SpacePaddedText(3), "four"}, {ZeroFilledText(1), "ab"}, {CountedText(2), "abc"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(CheckValueText(c.type, c.typed)) << TypeLabel(c.type) << TypeRangeText(c.type) << " \"" << c.typed << '"';
        // A refused text also gives no bytes for a numeric type; text types are only checked.
        if (IsNumericType(c.type)) {
            EXPECT_EQ(ValueBytes(c.type, c.typed), "") << c.type << " \"" << c.typed << '"';
        }
    }
}

TEST(FurtherTypes, FloatsReadThatAreNoNumberShowWhatTheyAre) {
    const std::pair<std::vector<uint8_t>, const char*> cases[] = {
        {{0x00, 0x00, 0xC0, 0x7F}, "NaN"},
        {{0x00, 0x00, 0x80, 0x7F}, "Inf"},
        {{0x00, 0x00, 0x80, 0xFF}, "-Inf"},
    };
    // NaN and both infinities are shown as such when read, though typing them is refused below.
    for (const auto& [bytes, shown] : cases) EXPECT_EQ(ValueTextOf(Float32, bytes.data(), 4), shown);
    const uint8_t doubleInf[8] = {0, 0, 0, 0, 0, 0, 0xF0, 0xFF};
    EXPECT_EQ(ValueTextOf(Float64, doubleInf, 8), "-Inf");
    EXPECT_FALSE(CheckValueText(Float32, "NaN"));
    EXPECT_FALSE(CheckValueText(Float32, "Inf"));
}

// A double whose shortest exact text is longer than the value field keeps
// as many digits as fit.
TEST(FurtherTypes, DoublesFitTheValueField) {
    // Its shortest exact text has 24 characters, more than the field's 20, so the shown text keeps
    // fewer digits yet must still parse and stay within 1e-13 of the value.
    const double hard = -2.2250738585072014e-308;
    uint8_t bytes[8];
    std::memcpy(bytes, &hard, 8);
    const std::string shown = ValueTextOf(Float64, bytes, 8);
    EXPECT_LE(shown.size(), 20u);
    EXPECT_TRUE(CheckValueText(Float64, shown)) << shown;
    EXPECT_NEAR(std::strtod(shown.c_str(), nullptr) / hard, 1.0, 1e-13);
    const uint8_t largest[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xEF, 0x7F};
    // The largest double shows fourteen significant digits, the same text the edge test types, so
    // it reads back to the same bytes.
    EXPECT_EQ(ValueTextOf(Float64, largest, 8), "1.7976931348623e308");
    const uint8_t third[8] = {0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0xD5, 0x3F};
    EXPECT_EQ(ValueTextOf(Float64, third, 8), "0.3333333333333333");
}

TEST(FurtherTypes, BitsAndNibblesKeepTheRestOfTheirByte) {
    // 0x11 has only bits 0 and 4 set.
    const uint8_t byte[1] = {0x11};
    for (int bit = 0; bit < 8; ++bit)
        EXPECT_EQ(ValueTextOf(BitType(bit), byte, 1), bit == 0 || bit == 4 ? "1" : "0") << "bit " << bit;
    // Writing a bit changes only that bit of the given byte: clearing bit 0 of 0x11 gives 0x10,
    // setting bit 1 gives 0x13, and setting bit 4, already set, leaves 0x11.
    EXPECT_EQ(Hex(ValueBytes(BitType(0), "0", byte)), "10");
    EXPECT_EQ(Hex(ValueBytes(BitType(1), "1", byte)), "13");
    EXPECT_EQ(Hex(ValueBytes(BitType(4), "1", byte)), "11");
    const uint8_t mixed[1] = {0xA7};
    EXPECT_EQ(ValueTextOf(LowNibble, mixed, 1), "7");
    EXPECT_EQ(ValueTextOf(HighNibble, mixed, 1), "10");
    // 0xA7 reads as high nibble 10 and low nibble 7; writing 3 into one nibble keeps the other,
    // giving A3 or 37.
    EXPECT_EQ(Hex(ValueBytes(LowNibble, "3", mixed)), "A3");
    EXPECT_EQ(Hex(ValueBytes(HighNibble, "3", mixed)), "37");
}

TEST(FurtherTypes, BcdThatIsNoBcdShowsItsNibbles) {
    const uint8_t bytes[2] = {0x1A, 0x05};
    // The nibble A is no decimal digit, so these bytes are shown nibble by nibble in hex; leading
    // zero digits are dropped, as with 00 07 showing 7, so four zero bytes show 0.
    EXPECT_EQ(ValueTextOf(Bcd16, bytes, 2), "1A05");
    const uint8_t zero[4] = {};
    EXPECT_EQ(ValueTextOf(Bcd32, zero, 4), "0");
}

TEST(FurtherTypes, TextsInTheirThreeForms) {
    const std::string hello = "\x05HelloXYZ";
    const auto* bytes = reinterpret_cast<const uint8_t*>(hello.data());
    // A counted text of 8 takes nine bytes, its length byte first.
    EXPECT_EQ(TypeSize(CountedText(8)), 9);
    EXPECT_EQ(ValueTextOf(CountedText(8), bytes, 9), "Hello");
    EXPECT_EQ(ValueBytes(CountedText(8), "Hi"), std::string("\x02Hi"));
    EXPECT_EQ(ValueTextOf(CountedText(3), bytes, 4), "Hel"); // a length beyond the field counts as the field
    EXPECT_EQ(ValueTextOf(CountedText(8), bytes, 3), "He");  // the file ends first

    // Space-padded texts lose trailing spaces when read and are padded with spaces when written; a
    // text that fills the field gets no padding.
    const std::string padded = "AB  ";
    EXPECT_EQ(ValueTextOf(SpacePaddedText(4), reinterpret_cast<const uint8_t*>(padded.data()), 4), "AB");
    EXPECT_EQ(ValueBytes(SpacePaddedText(4), "Q"), "Q   ");
    EXPECT_EQ(ValueBytes(SpacePaddedText(4), "WXYZ"), "WXYZ");

    const std::string zeroed = std::string("AB\0XY", 5);
    // A zero-filled text ends at its first zero byte, so the XY after it is not shown.
    EXPECT_EQ(ValueTextOf(ZeroFilledText(5), reinterpret_cast<const uint8_t*>(zeroed.data()), 5), "AB");
    EXPECT_EQ(ValueBytes(ZeroFilledText(5), "Q"), std::string("Q\0\0\0\0", 5));
    EXPECT_EQ(ValueBytes(ZeroFilledText(2), "QR"), "QR");
    EXPECT_EQ(EntryWidth(CountedText(20)), 20);
    // A chooser line is 27 characters, with the count right-aligned in three and 'letter' singular
    // for one.
    EXPECT_EQ(TypeChooserText(SpacePaddedText(8)), "  8 letters + spaces       ");
    EXPECT_EQ(TypeChooserText(ZeroFilledText(1)), "  1 letter + zeros         ");
    EXPECT_EQ(TypeChooserText(CountedText(20)), " 20 letters, length first  ");
}

TEST(FurtherTypes, TableRowsFitTheirFields) {
    std::set<int> codes;
    for (int code : EveryFurtherType()) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(codes.insert(code).second) << "listed twice";
        EXPECT_TRUE(IsValidType(code));
        EXPECT_NE(IsNumericType(code), IsTextType(code));
        // Further codes lie outside FirstType to LastType and fit a signed byte.
        EXPECT_TRUE(code < FirstType || code > LastType);
        EXPECT_GE(code, -128);
        EXPECT_LE(code, 127);
        EXPECT_GE(TypeSize(code), 1);
        EXPECT_LE(TypeSize(code), MaxTypeSize);
        EXPECT_EQ(TypeLabel(code).size(), 10u);
        EXPECT_EQ(TypeRangeText(code).size(), 17u);
        EXPECT_GE(EntryWidth(code), 1);
        EXPECT_LE(EntryWidth(code), 20);
        EXPECT_EQ(TypeChooserText(code).size(), 27u);
    }
    // 86 further types in all, none listed twice.
    EXPECT_EQ(codes.size(), 86u);
    // What a type reads from any bytes fits its entry field, so the value
    // bar shows it whole.
    const uint8_t patterns[][8] = {{0, 0, 0, 0, 0, 0, 0, 0x80}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
                                   {0, 0, 0, 0x80, 0, 0, 0, 0}, {0x01, 0, 0, 0x80, 0, 0, 0x10, 0x80}};
    // The patterns set the top bit of the last byte, every bit, the top bit of the fourth byte and
    // a mix, which read as the most negative values at several widths; float types are skipped
    // here.
    for (int code : EveryFurtherType()) {
        if (!IsNumericType(code) || IsFloatType(code)) continue;
        for (const auto& p : patterns)
            EXPECT_LE(static_cast<int>(ValueTextOf(code, p, 8).size()), EntryWidth(code)) << code;
    }
}

// Codes a build before these types could meet still name no type.
TEST(FurtherTypes, CodesOutsideTheTableStayUnknown) {
    // Each of these codes must stay unknown: no size, no bytes, and a label of one question mark
    // padded to ten characters.
    for (int bad : {-5, -10, -16, -38, -43, -58, -121, -128, 21, 25, 30, 33, 77, 99, 127}) {
        EXPECT_FALSE(IsValidType(bad)) << bad;
        EXPECT_EQ(TypeSize(bad), 0) << bad;
        EXPECT_EQ(ValueBytes(bad, "1"), "") << bad;
        EXPECT_EQ(TypeLabel(bad), "?         ") << bad;
    }
}

TEST(WideNumbers, DecimalAndHexOverSixtyFourBits) {
    struct Case {
        const char* text;
        bool ok, negative;
        uint64_t magnitude;
    };
    // A leading space and a sign are accepted, with $ for hex after the sign, up to 2^64-1 in
    // either base; a trailing space, a bare sign or $, an empty text, a fraction and 2^64 itself
    // are refused.
    const Case cases[] = {
        {"0", true, false, 0},
        {" 42", true, false, 42},
        {"-$FF", true, true, 255},
        {"+7", true, false, 7},
        {"18446744073709551615", true, false, 18446744073709551615u},
        {"18446744073709551616", false, false, 0},
        {"$FFFFFFFFFFFFFFFF", true, false, 18446744073709551615u},
        {"$1FFFFFFFFFFFFFFFF", false, false, 0},
        {"42 ", false, false, 0},
        {"$", false, false, 0},
        {"-", false, false, 0},
        {"", false, false, 0},
        {"1.5", false, false, 0},
    };
    for (const auto& c : cases) {
        const WideNumber n = TextToWideNumber(c.text);
        EXPECT_EQ(n.Ok, c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(n.Negative, c.negative) << c.text;
            EXPECT_EQ(n.Magnitude, c.magnitude) << c.text;
        }
    }
}

namespace {
std::string RealSave(const char* name) {
    std::ifstream in(std::string("/work/shared/realsaves/") + name, std::ios::binary);
    // A file that cannot be opened gives an empty string, which the test below catches by size.
    if (!in) return {};
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string ReadAt(const std::string& file, int type, size_t offset) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(file.data()) + offset;
    // The count is clamped to what remains after offset, so a value near the end reads only the
    // bytes still there.
    return ValueTextOf(type, bytes, static_cast<int>(std::min<size_t>(size_t(TypeSize(type)), file.size() - offset)));
}
} // namespace

TEST(FurtherTypesOnRealSaves, ReadWhatTheGamesStored) {
    const std::string haight = RealSave("micropolis-haight/HAIGHT.CTY");
    const std::string ultima = RealSave("ultima5-b_frigat/SAVED.GAM");
    const std::string wolf = RealSave("wolf3d-savegam0/SAVEGAM0.WL6");
    if (haight.size() < 2984 || ultima.size() < 518 || wolf.size() < 44) GTEST_SKIP() << "the real saves are not here";
    // The four bytes that read 1000000 big-endian are 00 0F 42 40; read little-endian they are
    // 0x40420F00, which is 1078071040.
    EXPECT_EQ(ReadAt(haight, SignedLongBe, 2980), "1000000");
    EXPECT_EQ(ReadAt(haight, SignedLong, 2980), "1078071040");
    EXPECT_EQ(Hex(ValueBytes(SignedLongBe, "2000000")), "00 1E 84 80");
    // The bytes at 516 are CC 23: little-endian 0x23CC is 9164, the first byte alone is -52
    // signed, and big-endian 0xCC23 is 52259 unsigned or -13277 signed.
    EXPECT_EQ(ReadAt(ultima, UnsignedWord, 516), "9164");
    EXPECT_EQ(ReadAt(ultima, SignedByte, 516), "-52");
    EXPECT_EQ(ReadAt(ultima, UnsignedWordBe, 516), "52259");
    EXPECT_EQ(ReadAt(ultima, SignedWordBe, 516), "-13277");
    EXPECT_EQ(ReadAt(wolf, SignedLong, 40), "1300");
}
