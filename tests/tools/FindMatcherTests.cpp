// Find's match table against the byte-at-a-time rule of the design, on
// tables of cases and on random input.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tools/FindMatcher.h"
#include "support/FindReference.h"

namespace {
using FileBytes = std::vector<uint8_t>;
FileBytes B(std::string_view s) { return FileBytes(s.begin(), s.end()); }

// The j of the byte rule after each byte of data, up to the byte that
// completes the first match: the reference.
std::vector<int> ReferenceJs(const FileBytes& data, const FileBytes& P, bool text) {
    std::vector<int> js;
    int j = 1;
    for (size_t i = 0; i < data.size() && j <= static_cast<int>(P.size()); ++i) {
        j = ReferenceMatchStep(P, j, ReferenceFold(data[i], text));
        js.push_back(j);
    }
    return js;
}

// Index just after the byte that completes the first match from data[0],
// or -1.
int64_t ReferenceMatchEnd(const FileBytes& data, const FileBytes& P, bool text) {
    const std::vector<int> js = ReferenceJs(data, P, text);
    return !js.empty() && js.back() > static_cast<int>(P.size()) ? static_cast<int64_t>(js.size()) : -1;
}

// The same with the table, fed in pieces of the given sizes (cycled), the
// index j carried from one piece to the next as the scan of a file does
// from block to block; j must be the byte rule's at every piece's end.
int64_t TableMatchEnd(const FileBytes& data, const FileBytes& P, bool text, const std::vector<int64_t>& pieces) {
    const std::vector<int> js = ReferenceJs(data, P, text);
    MatchAutomaton a;
    BuildMatchAutomaton(a, P.data(), static_cast<int>(P.size()), text);
    int j = 1;
    int64_t at = 0;
    for (size_t k = 0; at < static_cast<int64_t>(data.size()); ++k) {
        const int64_t n = std::min<int64_t>(pieces[k % pieces.size()], static_cast<int64_t>(data.size()) - at);
        const int64_t used = RunMatchStep(a, j, data.data() + at, n);
        at += used;
        if (j > static_cast<int>(P.size())) return at;
        EXPECT_EQ(used, n) << "a piece without a match is used whole";
        if (at > static_cast<int64_t>(js.size()) || j != js[static_cast<size_t>(at - 1)]) {
            ADD_FAILURE() << "after " << at << " bytes j is " << j << ", not the byte rule's";
            return -2;
        }
    }
    return -1;
}
} // namespace

TEST(FindMatcher, MatchesTheByteRuleOnATable) {
    const struct {
        const char* what;
        const char* data;
        const char* pattern;
        bool text;
    } cases[] = {
        {"AAB in AAAB: the refeed of A, A keeps j at 3", "AAAB", "AAB", false},
        {"ABAB in ABAABAB: the byte rule loses the match at 3", "ABAABAB", "ABAB", false},
        {"BABA in BABBABA: likewise", "BABBABA", "BABA", false},
        {"overlapping matches: the first", "ABABAB", "ABAB", false},
        {"a match on the last byte", "xxxGOLD", "GOLD", false},
        {"no match", "GOL", "GOLD", false},
        {"text folds a-z", "xxgOlD", "GOLD", true},
        {"a group does not fold", "xxgold", "GOLD", false},
        {"letters above 127 are not folded", "\x84\x8E", "\x8E", true},
        {"a folded letter in the pattern is never found", "aA", "a", true},
        {"one byte", "...!", "!", false},
        {"twenty bytes", "aaaaaaaaaaaaaaaaaaaaa", "AAAAAAAAAAAAAAAAAAAA", true},
    };
    for (const auto& c : cases) {
        const FileBytes data = B(c.data), P = B(c.pattern);
        const int64_t want = ReferenceMatchEnd(data, P, c.text);
        EXPECT_EQ(TableMatchEnd(data, P, c.text, {1 << 20}), want) << c.what;
        EXPECT_EQ(TableMatchEnd(data, P, c.text, {1}), want) << c.what << ", fed byte by byte";
        EXPECT_EQ(TableMatchEnd(data, P, c.text, {2, 3}), want) << c.what << ", fed in pieces";
    }
    EXPECT_EQ(ReferenceMatchEnd(B("ABAABAB"), B("ABAB"), false), -1);
    EXPECT_EQ(ReferenceMatchEnd(B("AAAB"), B("AAB"), false), 4);
}

// Small alphabets make partial matches, breaks and refeeds frequent.
TEST(FindMatcher, MatchesTheByteRuleOnRandomInput) {
    std::mt19937 random(5);
    for (int round = 0; round < 4000; ++round) {
        const int alphabet = 2 + static_cast<int>(random() % 3);
        auto pick = [&] {
            const uint8_t letters[] = {'a', 'A', 'b', 0};
            return letters[random() % static_cast<unsigned>(alphabet)];
        };
        FileBytes P(1 + random() % 6), data(random() % 300);
        for (auto& b : P) b = pick() == 'a' ? 'A' : pick();
        for (auto& b : data) b = pick();
        const bool text = random() % 2;
        const std::vector<int64_t> pieces = {1 + static_cast<int64_t>(random() % 40), 1 + static_cast<int64_t>(random() % 7)};
        ASSERT_EQ(TableMatchEnd(data, P, text, pieces), ReferenceMatchEnd(data, P, text))
            << "round " << round << " pattern " << std::string(P.begin(), P.end()) << " data "
            << std::string(data.begin(), data.end());
    }
}

// Longer patterns among bytes that are not in them: runs of pattern bytes
// of every length, cut at random places as block edges cut them.
TEST(FindMatcher, MatchesTheByteRuleAmongOtherBytes) {
    std::mt19937 random(11);
    for (int round = 0; round < 3000; ++round) {
        const int length = 1 + static_cast<int>(random() % 20);
        FileBytes P(static_cast<size_t>(length));
        const uint8_t letters[] = {'A', 'B', 'C'};
        for (auto& b : P) b = letters[random() % (1 + random() % 3)];
        const unsigned otherPercent = random() % 60;
        FileBytes data(random() % 2000);
        for (auto& b : data) {
            if (random() % 100 < otherPercent)
                b = static_cast<uint8_t>('a' + random() % 4); // d never folds onto a pattern byte
            else if (random() % 8 == 0)
                b = P[random() % P.size()]; // pieces of the pattern itself
            else
                b = letters[random() % 3];
        }
        if (random() % 4 == 0) { // a true copy, often overlapping what the rule keeps
            const size_t at = data.size() > P.size() ? random() % (data.size() - P.size()) : 0;
            for (size_t k = 0; k < P.size() && at + k < data.size(); ++k) data[at + k] = P[k];
        }
        const bool text = random() % 2;
        const std::vector<int64_t> pieces = {1 + static_cast<int64_t>(random() % 300),
                                             1 + static_cast<int64_t>(random() % 30)};
        ASSERT_EQ(TableMatchEnd(data, P, text, pieces), ReferenceMatchEnd(data, P, text))
            << "round " << round << " pattern " << std::string(P.begin(), P.end());
    }
}

// Long stretches in which every byte is a pattern byte (the pattern's own
// pieces over and over, runs of one byte) with the pattern itself rarely
// among them: the scan skips to where the pattern stands and must know j
// there, and at every piece's end, exactly as the byte rule has it.
TEST(FindMatcher, MatchesTheByteRuleOverLongStretchesOfPatternBytes) {
    std::mt19937 random(13);
    for (int round = 0; round < 120; ++round) {
        const int length = 2 + static_cast<int>(random() % 19);
        const uint8_t letters[] = {'A', 'B', 'C', 0};
        FileBytes P(static_cast<size_t>(length));
        for (auto& b : P) b = letters[random() % (2 + random() % 3)];
        FileBytes data;
        while (data.size() < 30000) {
            const unsigned kind = random() % 10;
            const size_t count = 1 + random() % 9000;
            if (kind < 5) { // a piece of the pattern, over and over
                const size_t from = random() % P.size(), to = from + 1 + random() % (P.size() - from);
                for (size_t k = 0; k < count; ++k) data.push_back(P[from + k % (to - from)]);
            } else if (kind < 7) { // a run of one pattern byte
                data.insert(data.end(), count, P[random() % P.size()]);
            } else if (kind < 9) { // pattern bytes at random
                for (size_t k = 0; k < count % 300; ++k) data.push_back(P[random() % P.size()]);
            } else if (random() % 3 == 0) { // the pattern itself
                data.insert(data.end(), P.begin(), P.end());
            } else {
                data.push_back(random() % 2 ? 'x' : 'b'); // no pattern byte; b folds onto B
            }
        }
        const bool text = random() % 2;
        const std::vector<int64_t> pieces = {1 + static_cast<int64_t>(random() % 20000),
                                             1 + static_cast<int64_t>(random() % 5000), 16384};
        ASSERT_EQ(TableMatchEnd(data, P, text, pieces), ReferenceMatchEnd(data, P, text))
            << "round " << round << " pattern " << std::string(P.begin(), P.end());
    }
}

// The scan's worst case: a long pattern whose every byte keeps a partial
// match going, over a file of nothing else, with the pattern at the end.
TEST(FindMatcher, FindsThePatternAfterALongPartialMatch) {
    const FileBytes P = B("ABABABABAC");
    FileBytes data;
    for (int k = 0; k < 50000; ++k) data.insert(data.end(), {'A', 'B'});
    const FileBytes withMatch = [&] {
        FileBytes d = data;
        d.insert(d.end(), P.begin(), P.end());
        return d;
    }();
    for (int64_t piece : {int64_t(1) << 20, int64_t(16384), int64_t(4093)}) {
        EXPECT_EQ(TableMatchEnd(data, P, false, {piece}), -1) << piece;
        EXPECT_EQ(TableMatchEnd(withMatch, P, false, {piece}), static_cast<int64_t>(withMatch.size())) << piece;
    }
    EXPECT_EQ(ReferenceMatchEnd(withMatch, P, false), static_cast<int64_t>(withMatch.size()));
}

TEST(FindMatcher, NumericPatternIsLittleEndianInTheFewestBytes) {
    const struct {
        int32_t n;
        FileBytes bytes;
    } cases[] = {
        {0, {0x00}},
        {255, {0xFF}},
        {256, {0x00, 0x01}},
        {1500, {0xDC, 0x05}},
        {65535, {0xFF, 0xFF}},
        {65536, {0x00, 0x00, 0x01}},
        {16777216, {0x00, 0x00, 0x00, 0x01}},
        {2147483647, {0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const auto& c : cases) {
        uint8_t bytes[4];
        const int length = NumericPattern(c.n, bytes);
        EXPECT_EQ(FileBytes(bytes, bytes + length), c.bytes) << c.n;
    }
}
