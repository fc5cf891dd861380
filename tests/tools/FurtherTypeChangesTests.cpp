// V's rules over the further number types: how they read, and the rules
// for floats.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "game/ValueCodec.h"
#include "gtest/gtest.h"
#include "tools/ChangeRule.h"

// Big-endian CC 23 is 52259 unsigned, which is 52259 - 65536 = -13277 signed; the high nibble of
// A7 is 10, and BCD 12 34 reads as 1234.
TEST(FurtherTypeChanges, ReadAsTheModuleScreenShowsThem) {
    struct Case {
        int type;
        std::vector<uint8_t> bytes;
        int64_t value;
    };
    const Case cases[] = {
        {SignedLongBe, {0x00, 0x0F, 0x42, 0x40}, 1000000},
        {SignedWordBe, {0xCC, 0x23}, -13277},
        {UnsignedWordBe, {0xCC, 0x23}, 52259},
        {UnsignedLong, {0xFF, 0xFF, 0xFF, 0xFF}, 4294967295},
        {Signed24, {0x00, 0x00, 0x80}, -8388608},
        {Signed64, {0, 0, 0, 0, 0, 0, 0, 0x80}, INT64_MIN},
        {Unsigned64, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, INT64_MAX},
        {Bcd16, {0x12, 0x34}, 1234},
        {HighNibble, {0xA7}, 10},
        {BitType(4), {0x11}, 1},
        {BitType(1), {0x11}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadNumber(c.type, c.bytes.data()), c.value) << TypeName(c.type);
        // All-FF Unsigned64 reads as INT64_MAX, the most an int64_t result can hold, so its text
        // is not compared with that value.
        if (c.type != Unsigned64) {
            EXPECT_EQ(std::to_string(c.value), ValueTextOf(c.type, c.bytes.data(), TypeSize(c.type))) << TypeName(c.type);
        }
    }
}

TEST(FurtherTypeChanges, EightByteDifferencesNeverOverflow) {
    const uint8_t lowest[8] = {0, 0, 0, 0, 0, 0, 0, 0x80};
    const uint8_t highest[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
    ChangeRule rule;
    rule.Type = Signed64;
    rule.Kind = ChangeUpBy;
    rule.Amount = 1;
    // The arguments are the new bytes, then the old ones; highest minus lowest is far beyond
    // int64_t, yet the rule must give false for up by 1 and true for went up, without wrapping
    // round to a negative difference.
    EXPECT_FALSE(RuleHoldsAt(rule, highest, lowest));
    rule.Kind = ChangeWentUp;
    EXPECT_TRUE(RuleHoldsAt(rule, highest, lowest));
    rule.Kind = ChangeDownBy;
    EXPECT_FALSE(RuleHoldsAt(rule, lowest, highest));
}

TEST(FurtherTypeChanges, FloatsWentUpDownOrChanged) {
    const std::string before = ValueBytes(Float32, "1.5"), after = ValueBytes(Float32, "2.25");
    const auto* b = reinterpret_cast<const uint8_t*>(before.data());
    const auto* a = reinterpret_cast<const uint8_t*>(after.data());
    ChangeRule rule;
    rule.Type = Float32;
    // 1.5 becoming 2.25 went up and changed; it did not go down and did not stay unchanged.
    for (auto [kind, holds] : {std::pair{ChangeWentUp, true}, {ChangeWentDown, false}, {ChangeChanged, true},
                               {ChangeUnchanged, false}}) {
        rule.Kind = kind;
        EXPECT_EQ(RuleHoldsAt(rule, a, b), holds) << int(kind);
    }
    const std::string realBefore = ValueBytes(PascalReal, "100"), realAfter = ValueBytes(PascalReal, "99.5");
    rule.Type = PascalReal;
    rule.Kind = ChangeWentDown;
    // The real's bytes come from its own text form, and 100 becoming 99.5 went down.
    EXPECT_TRUE(RuleHoldsAt(rule, reinterpret_cast<const uint8_t*>(realAfter.data()),
                            reinterpret_cast<const uint8_t*>(realBefore.data())));

    // The places where a little-endian float went up: 1 became 3 at offset
    // 4, and every reading that overlaps those bytes (3, 5, 6, 7: -0 to 2,
    // then denormals) went up too; the untouched readings did not.
    std::string older(12, '\0'), newer(12, '\0');
    older.replace(4, 4, ValueBytes(Float32, "1"));
    newer.replace(4, 4, ValueBytes(Float32, "3"));
    rule.Type = Float32;
    rule.Kind = ChangeWentUp;
    std::vector<int32_t> places;
    PlaceCollector out;
    out.Places = &places;
    // With 12 bytes a 4-byte float can be read at 9 places, offsets 0 to 8, and each reading is
    // compared between the two buffers.
    CollectPlaces(rule, reinterpret_cast<const uint8_t*>(newer.data()), reinterpret_cast<const uint8_t*>(older.data()),
                  9, 0, out);
    EXPECT_EQ(places, (std::vector<int32_t>{3, 4, 5, 6, 7}));
}

TEST(FurtherTypeChanges, ReadRangesOfTheFurtherIntegers) {
    // A 24-bit signed value runs from -2^23 to 2^23 - 1; a BCD32 field holds at most 8 decimal
    // digits, a bit at most 1 and a nibble at most 15.
    EXPECT_EQ(ReadRangeOf(Signed24).Low, -8388608);
    EXPECT_EQ(ReadRangeOf(Signed24).High, 8388607);
    EXPECT_EQ(ReadRangeOf(UnsignedLongBe).High, 4294967295);
    EXPECT_EQ(ReadRangeOf(Bcd32).High, 99999999);
    EXPECT_EQ(ReadRangeOf(BitType(3)).High, 1);
    EXPECT_EQ(ReadRangeOf(LowNibble).High, 15);
}
