#include "tools/FindMatcher.h"

#include <algorithm>
#include <bit>
#include <cstring>

uint8_t FoldLetter(uint8_t c) { return c >= 'a' && c <= 'z' ? uint8_t(c - 32) : c; }

namespace {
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

// For a one-byte pattern: the next byte from 'from' on that leaves j = 1
// (and so completes the match), or n. With two such bytes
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

// Which of the 8 bytes of a word read from memory is the first non-zero one.
int FirstDifferingByte(uint64_t x) {
    if constexpr (std::endian::native == std::endian::little)
        return std::countr_zero(x) / 8;
    else
        return std::countl_zero(x) / 8;
}

// Index of the first byte from 'from' on that differs from s, or n; a word
// at a time, since a run of one byte can fill most of a saved game file.
int64_t SkipRun(const uint8_t* data, int64_t from, int64_t n, uint8_t s) {
    const uint64_t pattern = 0x0101010101010101ull * s;
    int64_t i = from;
    for (; i + 32 <= n; i += 32) {
        uint64_t w[4];
        std::memcpy(w, data + i, sizeof w);
        if (((w[0] ^ pattern) | (w[1] ^ pattern) | (w[2] ^ pattern) | (w[3] ^ pattern)) != 0) break;
    }
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, data + i, sizeof w);
        if (const uint64_t x = w ^ pattern) return i + FirstDifferingByte(x);
    }
    while (i < n && data[i] == s) ++i;
    return i;
}

// With j at 1: the first place from 'from' on where a match could begin,
// that is the start of L pattern bytes in a row, or of the pattern bytes
// that reach the end of the data (the next block may continue them). Every
// byte before that place leaves j at 1: the byte just before it is not a
// pattern byte. Every window of L bytes holds one of the bytes sampled L
// apart, so a sampled byte that is not a pattern byte rules out L starts.
int64_t NextPossibleStart(const MatchAutomaton& a, const uint8_t* data, int64_t from, int64_t n) {
    const int L = a.Length;
    int64_t low = from; // no start below low is possible
    for (;;) {
        const int64_t s = low + L - 1;
        if (s >= n) {
            int64_t r = n;
            while (r > low && a.InPattern[data[r - 1]]) --r;
            return r;
        }
        if (!a.InPattern[data[s]]) {
            low = s + 1;
            continue;
        }
        int64_t r = s;
        while (r > low && a.InPattern[data[r - 1]]) --r;
        int64_t e = s + 1;
        while (e < n && e < r + L && a.InPattern[data[e]]) ++e;
        if (e == r + L || e == n) return r;
        low = e + 1;
    }
}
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
    for (int c = 0; c < 256; ++c) {
        const uint8_t read = foldLetters ? FoldLetter(uint8_t(c)) : uint8_t(c);
        a.InPattern[c] = std::find(pattern, pattern + length, read) != pattern + length;
    }
    for (int j = 1; j <= length; ++j) {
        a.StayByte[j - 1] = -1;
        for (int c = 0; c < 256 && j > 1; ++c)
            if (a.Next[j - 1][c] == j) a.StayByte[j - 1] = c;
    }
}

// The table is applied to every byte that can change j; the bytes that
// cannot are skipped: while j is 1, those before the next possible start of
// a match (memchr for a one-byte pattern); while j is above 1, a run of the
// one byte that keeps it there.
int64_t RunMatchStep(const MatchAutomaton& a, int& j, const uint8_t* data, int64_t n) {
    // More than two starters cannot happen for the patterns Find builds;
    // the plain walk handles any table all the same.
    const bool skip = a.StarterCount <= 2;
    StarterSkip starters{a, data, n};
    int64_t i = 0;
    while (i < n) {
        if (j == 1 && a.Length > 1) {
            i = NextPossibleStart(a, data, i, n);
            if (i == n) break;
        } else if (j == 1 && skip) {
            i = starters.Next(i);
            if (i == n) break;
        } else if (j > 1 && data[i] == a.StayByte[j - 1]) {
            i = SkipRun(data, i, n, data[i]);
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
