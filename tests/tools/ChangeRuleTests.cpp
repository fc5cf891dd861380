// The rules of V over bytes, checked against a plain reference on random
// blocks; their names and counts on the screen.
#include <gtest/gtest.h>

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
