// The rules of V over bytes, checked against a plain reference on random
// blocks; their names and counts on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "support/ChangeReference.h"
#include "tools/ChangeRule.h"

// Each type reads its bytes as the module screen shows a variable of it, and
// its range is every value its bytes can read as.
TEST(ChangeRule, ReadsNumbersAsTheModuleScreenDoes) {
    std::vector<std::array<uint8_t, 4>> patterns = {
        {0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF, 0x7F}, {0, 0, 0, 0x80},
        {0xFF, 0x7F, 0, 0}, {0, 0x80, 0, 0}, {0x34, 0x12, 0x80, 0x01}, {0x80, 0x7F, 0x01, 0xFE},
    };
    for (int b = 0; b < 256; ++b) patterns.push_back({uint8_t(b), uint8_t(255 - b), uint8_t(b * 7), uint8_t(b ^ 0x80)});
    for (int type = SignedLong; type <= SignedByte; ++type) {
        int64_t low = INT64_MAX, high = INT64_MIN;
        for (const auto& p : patterns) {
            const int64_t n = ReadNumber(type, p.data());
            EXPECT_EQ(std::to_string(n), NumberValueText(type, p.data())) << TypeName(type);
            low = std::min(low, n);
            high = std::max(high, n);
        }
        EXPECT_EQ(ReadRangeOf(type).Low, low) << TypeName(type);
        EXPECT_EQ(ReadRangeOf(type).High, high) << TypeName(type);
    }
}

// Random blocks and rules: the places, the first place after a cursor and
// where a search that stops there ends are those of the byte rule. The
// bytes come from a few values, so that runs of equal bytes, exact values
// and changes by small amounts all occur.
TEST(ChangeRule, BlocksHoldThePlacesOfTheByteRule) {
    std::mt19937 random(12);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const uint8_t alphabet[] = {0, 0, 0, 1, 2, 0x7F, 0x80, 0xFF, 25, 100};
    for (int round = 0; round < 4000; ++round) {
        const int type = SignedLong + pick(5);
        const int size = TypeSize(type);
        std::vector<uint8_t> after(static_cast<size_t>(size - 1 + pick(200)));
        for (auto& b : after) b = alphabet[pick(10)];
        std::vector<uint8_t> before = after;
        for (int k = pick(8); k > 0 && !before.empty(); --k) before[static_cast<size_t>(pick(int(before.size())))] = alphabet[pick(10)];
        ChangeRule rule = MakeRule(type, static_cast<uint8_t>(pick(7)));
        const ReadRange range = ReadRangeOf(type);
        const int64_t somewhere = after.size() >= size_t(size) ? ReadNumber(type, &before[0]) : 0;
        rule.AnyBefore = pick(2) == 0;
        rule.AnyAfter = pick(2) == 0;
        rule.Before = pick(2) ? somewhere : range.Low + pick(3);
        rule.After = pick(2) ? range.High - pick(3) : alphabet[pick(10)];
        rule.After = std::clamp<int64_t>(rule.After, range.Low, range.High);
        rule.Amount = 1 + pick(3) * (pick(2) ? 1 : 127);

        const std::vector<int32_t> want = ReferencePlaces(after, before, rule);
        const int64_t count = int64_t(after.size()) - size + 1;
        std::vector<int32_t> places;
        PlaceCollector all;
        all.Places = &places;
        all.Cursor = 1000 + pick(int(after.size()) + 2) - 1;
        EXPECT_EQ(CollectPlaces(rule, after.data(), before.data(), count, 1000, all), count);
        for (int32_t& p : places) p -= 1000;
        ASSERT_EQ(places, want) << "round " << round << ": " << TypeName(type) << " " << RuleText(rule);
        EXPECT_EQ(all.Count, int64_t(want.size()));

        const auto next = std::upper_bound(want.begin(), want.end(), all.Cursor - 1000);
        ASSERT_EQ(all.FirstAfter.has_value(), next != want.end()) << "round " << round;
        PlaceCollector first;
        first.Cursor = all.Cursor;
        first.StopAtFirstAfter = true;
        const int64_t used = CollectPlaces(rule, after.data(), before.data(), count, 1000, first);
        if (next == want.end()) {
            EXPECT_EQ(used, count);
        } else {
            EXPECT_EQ(*all.FirstAfter, 1000 + *next);
            EXPECT_EQ(first.FirstAfter, all.FirstAfter);
            EXPECT_EQ(used, *next + 1) << "the search stops right after the place";
        }
    }
}

namespace {
// Two blocks that differ nearly everywhere, then agree for a stretch, then
// differ again, from bytes that make every kind of change common: long
// runs where places are only counted, and runs after a skip.
struct MostlyChangedPair {
    std::vector<uint8_t> After, Before;
};
MostlyChangedPair MakeMostlyChanged(size_t length, uint32_t seed) {
    static const uint8_t alphabet[] = {0, 0, 1, 2, 0x7F, 0x80, 0xFF, 25, 100, 0x09, 0x99, 0x10};
    std::mt19937 random(seed);
    MostlyChangedPair pair{std::vector<uint8_t>(length), std::vector<uint8_t>(length)};
    for (size_t i = 0; i < length; ++i) {
        pair.Before[i] = alphabet[random() % sizeof alphabet];
        const bool agreeing = i >= length / 2 && i < length / 2 + 3000;
        pair.After[i] = agreeing ? pair.Before[i] : alphabet[random() % sizeof alphabet];
    }
    return pair;
}

// The value at every offset of a block, read through its value text as the
// reference reads it. A BCD byte whose nibble is above 9 shows as hexadecimal
// digits, no number: there V's own reading of one value stands in.
std::vector<int64_t> ValuesOneByOne(int type, const std::vector<uint8_t>& bytes) {
    const bool bcd = type == Bcd8 || type == Bcd16 || type == Bcd32;
    std::vector<int64_t> values;
    for (size_t p = 0; p + size_t(TypeSize(type)) <= bytes.size(); ++p)
        values.push_back(bcd ? ReadNumber(type, &bytes[p]) : ReferenceValue(type, &bytes[p]));
    return values;
}

// The places of the rule one offset at a time: whole numbers by the
// reference's rule over their values, floats through the one-offset test.
std::vector<int32_t> PlacesOneByOne(const MostlyChangedPair& pair, const ChangeRule& rule,
                                    const std::vector<int64_t>& before, const std::vector<int64_t>& after) {
    std::vector<int32_t> places;
    for (size_t p = 0; p + size_t(TypeSize(rule.Type)) <= pair.After.size(); ++p) {
        const bool holds = IsFloatType(rule.Type) ? RuleHoldsAt(rule, &pair.After[p], &pair.Before[p])
                                                  : ReferenceRuleHolds(rule, before[p], after[p]);
        if (holds) places.push_back(int32_t(p));
    }
    return places;
}

// Every rule V offers for the type, its values taken from the bytes so that
// they occur.
std::vector<ChangeRule> RulesFor(int type, const MostlyChangedPair& pair) {
    if (IsFloatType(type))
        return {MakeRule(type, ChangeWentUp), MakeRule(type, ChangeWentDown), MakeRule(type, ChangeChanged),
                MakeRule(type, ChangeUnchanged)};
    const int64_t x = ReadNumber(type, &pair.Before[0]), y = ReadNumber(type, &pair.After[8]);
    return {MakeFromTo(type, x, y),          MakeFromTo(type, std::nullopt, y),
            MakeFromTo(type, x, std::nullopt), MakeFromTo(type, std::nullopt, std::nullopt),
            MakeFromTo(type, x, x),          MakeRule(type, ChangeWentUp),
            MakeRule(type, ChangeWentDown),  MakeRule(type, ChangeUpBy, 1),
            MakeRule(type, ChangeDownBy, 99), MakeRule(type, ChangeChanged),
            MakeRule(type, ChangeUnchanged)};
}
} // namespace

// Past the kept list's end the places are only counted, a vector word at a
// time. For every numeric type and every rule, with the list filling at
// once, in the middle of a word, at a word's end, late or never, and the
// cursor before, among and after the places, over blocks whose length is no
// whole number of words: the count, the places kept (the first ones) and
// the first place after the cursor are those found one offset at a time.
TEST(ChangeRule, CountsAndKeptPlacesStayExactWhereverTheListFills) {
    const MostlyChangedPair pair = MakeMostlyChanged(20011, 23);
    constexpr int64_t Base = 1000; // block offset 0 is file offset 1000
    for (int k = 0; k < TypeCount(); ++k) {
        const int type = TypeCodeAt(k);
        if (!IsNumericType(type)) continue;
        const int64_t offsets = int64_t(pair.After.size()) - TypeSize(type) + 1;
        const bool floats = IsFloatType(type);
        const std::vector<int64_t> before = floats ? std::vector<int64_t>{} : ValuesOneByOne(type, pair.Before);
        const std::vector<int64_t> after = floats ? std::vector<int64_t>{} : ValuesOneByOne(type, pair.After);
        for (const ChangeRule& rule : RulesFor(type, pair)) {
            const std::vector<int32_t> want = PlacesOneByOne(pair, rule, before, after);
            const int64_t n = int64_t(want.size());
            const std::string what = std::string(TypeName(type)) + " " + RuleText(rule);
            for (const int64_t keep : {int64_t(0), int64_t(1), int64_t(37), int64_t(64), int64_t(65), n / 3, n - 1, n,
                                       MaxKeptPlaces}) {
                if (keep < 0) continue;
                const int64_t kept = std::min(keep, n);
                const int64_t lastKept = kept > 0 ? want[size_t(kept - 1)] : -1;
                for (const int64_t cursor : {int64_t(-1), lastKept, lastKept + 1, n > 0 ? int64_t(want.back()) : 0,
                                             offsets / 2, offsets}) {
                    std::vector<int32_t> places;
                    places.reserve(size_t(kept));
                    PlaceCollector out;
                    out.Places = &places;
                    out.KeepAtMost = keep;
                    out.Cursor = Base + cursor;
                    ASSERT_EQ(CollectPlaces(rule, pair.After.data(), pair.Before.data(), offsets, Base, out), offsets);
                    ASSERT_EQ(out.Count, n) << what << ", keeping " << keep << ", cursor " << cursor;
                    for (int32_t& p : places) p -= int32_t(Base);
                    ASSERT_TRUE(std::equal(places.begin(), places.end(), want.begin(), want.begin() + kept) &&
                                int64_t(places.size()) == kept)
                        << what << ", keeping " << keep << ", cursor " << cursor;
                    const auto next = std::upper_bound(want.begin(), want.end(), cursor);
                    ASSERT_EQ(out.FirstAfter, next == want.end() ? std::nullopt : std::optional<int64_t>(Base + *next))
                        << what << ", keeping " << keep << ", cursor " << cursor;
                }
            }
        }
    }
}

TEST(ChangeRule, ChangesByNNeverWrapRound) {
    const struct {
        const char* what;
        ChangeRule rule;
        std::vector<uint8_t> before, after;
        bool holds;
    } cases[] = {
        {"0 to 255 is up by 255", MakeRule(UnsignedByte, ChangeUpBy, 255), {0}, {255}, true},
        {"255 to 0 is not up by 1", MakeRule(UnsignedByte, ChangeUpBy, 1), {255}, {0}, false},
        {"255 to 0 is down by 255", MakeRule(UnsignedByte, ChangeDownBy, 255), {255}, {0}, true},
        {"127 to -128 is not up by 1", MakeRule(SignedByte, ChangeUpBy, 1), {0x7F}, {0x80}, false},
        {"127 to -128 is down by 255", MakeRule(SignedByte, ChangeDownBy, 255), {0x7F}, {0x80}, true},
        {"-32768 to 32767 is up by 65535", MakeRule(SignedWord, ChangeUpBy, 65535), {0, 0x80}, {0xFF, 0x7F}, true},
        {"65535 to 0 is not up by 1", MakeRule(UnsignedWord, ChangeUpBy, 1), {0xFF, 0xFF}, {0, 0}, false},
        {"2147483647 to -2147483648 is not up by 1", MakeRule(SignedLong, ChangeUpBy, 1), {0xFF, 0xFF, 0xFF, 0x7F},
         {0, 0, 0, 0x80}, false},
        {"-2147483648 to 2147483647 is up by 4294967295", MakeRule(SignedLong, ChangeUpBy, 4294967295LL),
         {0, 0, 0, 0x80}, {0xFF, 0xFF, 0xFF, 0x7F}, true},
        {"1300 to 100 is down by 1200", MakeRule(SignedLong, ChangeDownBy, 1200), {0x14, 0x05, 0, 0}, {100, 0, 0, 0}, true},
        {"255 to 1 went down unsigned", MakeRule(UnsignedByte, ChangeWentDown), {0xFF}, {1}, true},
        {"-1 to 1 went up signed", MakeRule(SignedByte, ChangeWentUp), {0xFF}, {1}, true},
        {"the same bytes read as -1 and 65535", MakeFromTo(UnsignedWord, 65535, 65535), {0xFF, 0xFF}, {0xFF, 0xFF}, true},
        {"and -1 as a signed word", MakeFromTo(SignedWord, -1, std::nullopt), {0xFF, 0xFF}, {0, 0}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(RuleHoldsAt(c.rule, c.after.data(), c.before.data()), c.holds) << c.what;
}

// Every place counts; the first MaxKeptPlaces are kept.
TEST(ChangeRule, PlacesAboveTheCapAreCountedNotKept) {
    std::vector<int32_t> places;
    PlaceCollector out;
    out.Places = &places;
    for (int64_t p = 0; p < MaxKeptPlaces + 5; ++p) TakePlace(out, p);
    EXPECT_EQ(out.Count, MaxKeptPlaces + 5);
    EXPECT_EQ(int64_t(places.size()), MaxKeptPlaces);
    EXPECT_EQ(places.back(), MaxKeptPlaces - 1);
}

TEST(ChangeRule, NamesTheRuleAndItsPlaces) {
    const struct {
        ChangeRule rule;
        int64_t places;
        std::string status;
    } cases[] = {
        {MakeFromTo(SignedWord, 100, 25), 3, "signed word 100 \x1A 25: 3 places"},
        {MakeFromTo(UnsignedByte, std::nullopt, 25), 1, "unsigned byte any \x1A 25: 1 place"},
        {MakeFromTo(SignedLong, -2147483648LL, std::nullopt), 0, "signed long -2147483648 \x1A any: 0 places"},
        {MakeFromTo(UnsignedWord, std::nullopt, std::nullopt), 9, "unsigned word any \x1A any: 9 places"},
        {MakeRule(SignedByte, ChangeWentUp), 2, "signed byte went up: 2 places"},
        {MakeRule(SignedByte, ChangeWentDown), 2, "signed byte went down: 2 places"},
        {MakeRule(UnsignedWord, ChangeUpBy, 5), 2, "unsigned word went up by 5: 2 places"},
        {MakeRule(UnsignedWord, ChangeDownBy, 35), 2, "unsigned word went down by 35: 2 places"},
        {MakeRule(SignedLong, ChangeChanged), 1234567, "signed long changed: 1234567 places"},
        {MakeRule(SignedLong, ChangeUnchanged), 2, "signed long unchanged: 2 places"},
    };
    for (const auto& c : cases) {
        ValueChangesRecord record;
        record.RuleDefined = true;
        record.Rule = c.rule;
        record.PlaceCount = c.places;
        EXPECT_EQ(ValueChangesStatus(record), c.status);
    }
}
