#include "tools/FindMatcher.h"

#include <cstring>

namespace {
uint8_t FoldLetter(uint8_t c) { return c >= 'a' && c <= 'z' ? uint8_t(c - 32) : c; }

// The match step for one byte. P is 1-based as j is. A byte that breaks a
// partial match of j - 1 bytes starts j at 1 again and feeds P[2] .. P[j-1]
// and then the byte itself through a simpler rule: equal to P[j] moves j on,
// anything else sets j to 1 without comparing it with P[1]. That refeed
// cannot complete a match.
int StepOnce(const uint8_t* pattern, int j, uint8_t c) {
    auto P = [&](int k) { return pattern[k - 1]; };
    if (c == P(j)) return j + 1;
    if (j == 1) return 1;
    const int n = j;
    j = 1;
    for (int k = 2; k <= n - 1; ++k) j = P(k) == P(j) ? j + 1 : 1;
    return c == P(j) ? j + 1 : 1;
}

// The next byte from 'from' on that leaves j = 1, or n. With two such bytes
// (a letter in both cases) the next place of each is kept, so that a text
// full of one of them is not searched again for the other at every step.
struct StarterSkip {
    const MatchAutomaton& A;
    const uint8_t* Data;
    int64_t N;
    int64_t NextOf[2] = {-1, -1};

    int64_t Find(uint8_t c, int64_t from) const {
        const void* p = std::memchr(Data + from, c, static_cast<size_t>(N - from));
        return p ? static_cast<const uint8_t*>(p) - Data : N;
    }
    int64_t Next(int64_t from) {
        if (A.StarterCount == 0) return N;
        int64_t best = N;
        for (int s = 0; s < A.StarterCount; ++s) {
            if (NextOf[s] < from) NextOf[s] = Find(A.Starters[s], from);
            if (NextOf[s] < best) best = NextOf[s];
        }
        return best;
    }
};
} // namespace

void BuildMatchAutomaton(MatchAutomaton& a, const uint8_t* pattern, int length, bool foldLetters) {
    a.Length = length;
    a.StarterCount = 0;
    for (int j = 1; j <= length; ++j)
        for (int c = 0; c < 256; ++c) {
            const uint8_t read = foldLetters ? FoldLetter(uint8_t(c)) : uint8_t(c);
            a.Next[j - 1][c] = static_cast<uint8_t>(StepOnce(pattern, j, read));
        }
    for (int c = 0; c < 256; ++c)
        if (length > 0 && a.Next[0][c] != 1) a.Starters[a.StarterCount++] = static_cast<uint8_t>(c);
}

int64_t RunMatchStep(const MatchAutomaton& a, int& j, const uint8_t* data, int64_t n) {
    // More than two starters cannot happen for the patterns Find builds;
    // the plain walk below handles any table all the same.
    const bool skip = a.StarterCount <= 2;
    StarterSkip starters{a, data, n};
    int64_t i = 0;
    while (i < n) {
        if (j == 1 && skip) {
            i = starters.Next(i);
            if (i == n) break;
        }
        j = a.Next[j - 1][data[i++]];
        if (j > a.Length) break;
    }
    return i;
}

int NumericPattern(int32_t n, uint8_t bytes[4]) {
    const auto u = static_cast<uint32_t>(n);
    for (int k = 0; k < 4; ++k) bytes[k] = static_cast<uint8_t>(u >> (8 * k));
    int length = 4;
    while (length > 1 && bytes[length - 1] == 0) --length;
    return length;
}
