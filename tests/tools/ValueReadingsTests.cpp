#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ValueCodec.h"
#include "tools/ValueReadings.h"

namespace {
const Reading& Named(std::string_view name) {
    for (int i = 0; i < ReadingCount; ++i)
        if (ReadingAt(i).Name == name) return ReadingAt(i);
    ADD_FAILURE() << "no reading named " << name;
    return ReadingAt(0);
}

// The bytes from the cursor to the end of the file.
struct Bytes {
    std::vector<uint8_t> Stored;
    HeldBytes At() const { return {Stored.data(), static_cast<int>(Stored.size())}; }
};

std::string Read(std::string_view name, const Bytes& bytes) { return ReadingText(Named(name), bytes.At()); }
} // namespace

// The readings of the real saves' bytes, planted: Ultima V at 516 (CC 23),
// Wolfenstein 3-D's score at 40, the city's funds at 2980 (big-endian).
TEST(ValueReadingsTest, ReadsTheRealSavesNumbersInEveryOrder) {
    const struct {
        Bytes At;
        const char* Reading;
        const char* Shown;
    } cases[] = {
        {{{0xCC, 0x23, 0x40, 0x01}}, "u16", "9164"},
        {{{0xCC, 0x23, 0x40, 0x01}}, "s8", "-52"},
        {{{0xCC, 0x23, 0x40, 0x01}}, "u8", "204"},
        {{{0xCC, 0x23, 0x40, 0x01}}, "u16 BE", "52259"},
        {{{0xCC, 0x23, 0x40, 0x01}}, "s16 BE", "-13277"},
        {{{0x14, 0x05, 0x00, 0x00}}, "s32", "1300"},
        {{{0x00, 0x0F, 0x42, 0x40}}, "s32 BE", "1000000"},
        {{{0x00, 0x0F, 0x42, 0x40}}, "u32 BE", "1000000"},
        {{{0x00, 0x0F, 0x42, 0x40}}, "s32", "1078071040"},
        {{{0x01, 0x02, 0x03}}, "u24", "197121"},
        {{{0x01, 0x02, 0x03}}, "u24 BE", "66051"},
        {{{0xFF, 0xFF, 0xFE}}, "s24 BE", "-2"},
        {{{0xFE, 0xFF, 0xFF}}, "s24", "-2"},
        {{{0, 0, 0, 0, 0, 0, 0, 0x80}}, "s64", "-9223372036854775808"},
        {{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}, "u64", "18446744073709551615"},
        {{{0, 0, 0, 0, 0, 0, 0x01, 0x02}}, "u64 BE", "258"},
        {{{0x80, 0, 0, 0, 0, 0, 0, 1}}, "s64 BE", "-9223372036854775807"},
        {{{0x00, 0x00, 0xC0, 0x3F}}, "f32", "1.5"},
        {{{0x3F, 0xC0, 0x00, 0x00}}, "f32 BE", "1.5"},
        {{{0x11}}, "bits", "00010001"},
        {{{0x11}}, "high nibble", "1"},
        {{{0x4C}}, "low nibble", "12"},
        {{{0x12, 0x34}}, "bcd16", "1234"},
        {{{'H', 'e', 'l', 'l', 'o', 0, 'x'}}, "text", "Hello"},
        {{{0, 'x'}}, "text", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Read(c.Reading, c.At), c.Shown) << c.Reading;
}

// Every reading is the codec's reading of its type, so a variable made from
// it shows what the inspector showed.
TEST(ValueReadingsTest, NumbersReadAsTheirTypesVariablesRead) {
    const Bytes at{{0x9A, 0x10, 0xF3, 0x42, 0x77, 0x01, 0xC8, 0x85}};
    for (int i = 0; i < ReadingCount; ++i) {
        const Reading& r = ReadingAt(i);
        if (r.Form != ReadingForm::Number || r.Reversed) continue;
        EXPECT_EQ(ReadingText(r, at.At()), NumberValueText(r.Type, at.Stored.data())) << r.Name;
        EXPECT_EQ(r.OfferedType, r.Type) << r.Name;
    }
}

// A reading that needs bytes past the end of the file shows "--", marks
// nothing and cannot be written.
TEST(ValueReadingsTest, AReadingPastTheEndShowsDashes) {
    const Bytes lastTwo{{0x34, 0x12}};
    EXPECT_EQ(Read("u16", lastTwo), "4660");
    EXPECT_EQ(ReadingSpan(Named("u16"), lastTwo.At()), 2);
    for (const char* name : {"s24", "u32 BE", "f32", "real48", "s64 BE", "f64", "bcd32"}) {
        EXPECT_EQ(Read(name, lastTwo), "--") << name;
        EXPECT_EQ(ReadingSpan(Named(name), lastTwo.At()), 0) << name;
        EXPECT_FALSE(ReadingBytes(Named(name), "1", lastTwo.At())) << name;
    }
    const Bytes none{};
    EXPECT_EQ(Read("text", none), "--");
    EXPECT_EQ(Read("bits", none), "--");
}

// A text spans its letters, or its 0 when it has none; at the end of the
// file it stops there.
TEST(ValueReadingsTest, ATextSpansItsLetters) {
    EXPECT_EQ(ReadingSpan(Named("text"), Bytes{{'w', 'w', 'w', 'w', 0, 'x'}}.At()), 4);
    EXPECT_EQ(ReadingSpan(Named("text"), Bytes{{0, 'x'}}.At()), 1);
    EXPECT_EQ(ReadingSpan(Named("text"), Bytes{{'A', 'B'}}.At()), 2);
    Bytes long_{std::vector<uint8_t>(30, 'Q')};
    long_.Stored.resize(InspectedBytes);
    EXPECT_EQ(Read("text", long_), std::string(20, 'Q'));
    EXPECT_EQ(ReadingSpan(Named("text"), long_.At()), 20);
    EXPECT_EQ(ReadingSpan(Named("f64"), long_.At()), 8);
}

// While split: the second file's reading less the first's, exact over the
// full 64 bits, and for floats as the shortest text.
TEST(ValueReadingsTest, TheDifferenceOfTwoFiles) {
    const struct {
        const char* Reading;
        Bytes First, Second;
        const char* Difference;
    } cases[] = {
        {"u8", {{25}}, {{100}}, "+75"},
        {"s16", {{100, 0}}, {{25, 0}}, "-75"},
        {"u16", {{7, 7}}, {{7, 7}}, "0"},
        {"u64", {{0, 0, 0, 0, 0, 0, 0, 0}}, {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}, "+18446744073709551615"},
        {"s64", {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}}, {{0, 0, 0, 0, 0, 0, 0, 0x80}},
         "-18446744073709551615"},
        {"f32", {{0x00, 0x00, 0xC0, 0x3F}}, {{0x00, 0x00, 0x20, 0x40}}, "+1"},
    };
    for (const auto& c : cases) {
        const auto d = ReadingDifference(Named(c.Reading), c.First.At(), c.Second.At());
        ASSERT_TRUE(d) << c.Reading;
        EXPECT_EQ(*d, c.Difference) << c.Reading;
    }
    EXPECT_FALSE(ReadingDifference(Named("text"), Bytes{{'A', 0}}.At(), Bytes{{'B', 0}}.At()));
    EXPECT_FALSE(ReadingDifference(Named("bits"), Bytes{{1}}.At(), Bytes{{2}}.At()));
    EXPECT_FALSE(ReadingDifference(Named("u16"), Bytes{{1}}.At(), Bytes{{2, 0}}.At()));
}

// Writing a value: the bytes from the cursor on, in the reading's order,
// or nothing when the value is refused.
TEST(ValueReadingsTest, ATypedValueBecomesTheReadingsBytes) {
    const Bytes four{{0x00, 0x0F, 0x42, 0x40, 0x99}};
    const struct {
        const char* Reading;
        const char* Typed;
        std::string Written;
    } cases[] = {
        {"s32 BE", "2000000", std::string("\x00\x1E\x84\x80", 4)},
        {"u32", "$01020304", "\x04\x03\x02\x01"},
        {"u24 BE", "66051", "\x01\x02\x03"},
        {"s24 BE", "-2", "\xFF\xFF\xFE"},
        {"f32", "1.5", std::string("\x00\x00\xC0\x3F", 4)},
        {"bits", "00010000", "\x10"},
        {"bits", "101", "\x05"},
        {"u8", "255", "\xFF"},
        {"text", "Hi", std::string("Hi\x00", 3)},
        {"text", "Hello", "Hello"},
    };
    for (const auto& c : cases) {
        const auto bytes = ReadingBytes(Named(c.Reading), c.Typed, four.At());
        ASSERT_TRUE(bytes) << c.Reading << " " << c.Typed;
        EXPECT_EQ(*bytes, c.Written) << c.Reading << " " << c.Typed;
    }
    for (const auto& [reading, typed] : std::vector<std::pair<const char*, const char*>>{
             {"u8", "256"}, {"s8", "-129"}, {"u16", "x"}, {"bits", "2"}, {"bits", "000000001"},
             {"text", "Longer"}, {"f32", "nan"}, {"s32", "2147483647"}})
        EXPECT_FALSE(ReadingBytes(Named(reading), typed, four.At())) << reading << " " << typed;
}

// A nibble changes only its half of the byte.
TEST(ValueReadingsTest, ANibbleKeepsTheOtherHalf) {
    const Bytes at{{0x4C}};
    EXPECT_EQ(ReadingBytes(Named("high nibble"), "9", at.At()), std::string("\x9C"));
    EXPECT_EQ(ReadingBytes(Named("low nibble"), "3", at.At()), std::string("\x43"));
}

TEST(ValueReadingsTest, MOffersTheReadingsType) {
    const Bytes at{{'H', 'e', 'l', 'l', 'o', 0, 1, 2}};
    EXPECT_EQ(OfferedTypeOf(Named("u16 BE"), at.At()), UnsignedWordBe);
    EXPECT_EQ(OfferedTypeOf(Named("s32 BE"), at.At()), SignedLongBe);
    EXPECT_EQ(OfferedTypeOf(Named("bits"), at.At()), BitType(0));
    // No type reads three or eight bytes big-endian.
    EXPECT_EQ(OfferedTypeOf(Named("u24 BE"), at.At()), UnsignedByte);
    EXPECT_EQ(OfferedTypeOf(Named("text"), at.At()), 5);
    EXPECT_EQ(OfferedTypeOf(Named("text"), Bytes{{0}}.At()), 1);
    EXPECT_EQ(EntryWidthOf(Named("text"), Bytes{{'A', 'B', 'C'}}.At()), 3);
}
