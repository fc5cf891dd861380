// The match table of Find, built once for a pattern, and the scan that runs
// it over a block, skipping ahead to where the pattern can start.
#include "tools/FindMatcher.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "ui/Keys.h"

namespace {
// Where the match step sets j when byte c breaks a partial match of j - 1
// bytes: j starts at 1 again and P[2] .. P[j-1] are fed again through a
// simpler rule (equal to P[j] moves j on, anything else sets j to 1 without
// comparing it with P[1]); then c itself, by the same rule. The refeed does
// not depend on c, so it is worked out once for each j; it cannot complete a
// match. P is 1-based as j is.
int RefeedOf(const uint8_t* pattern, int j) {
    auto P = [&](int k) { return pattern[k - 1]; };
    int r = 1;
    for (int k = 2; k <= j - 1; ++k) r = P(k) == P(r) ? r + 1 : 1;
    return r;
}

int StepAfterRefeed(const uint8_t* pattern, int j, int refeed, uint8_t c) {
    if (c == pattern[j - 1]) return j + 1;
    if (j == 1) return 1;
    return c == pattern[refeed - 1] ? refeed + 1 : 1;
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

// The table applied from data[from] to data[to] (or just past the byte
// that completes a match), with the bytes that cannot change j skipped:
// while j is 1, those before the next possible start of a match (memchr
// for a one-byte pattern); while j is above 1, a run of the one byte that
// keeps it there. Returns where it stopped.
int64_t RunTable(const MatchAutomaton& a, int& j, const uint8_t* data, int64_t from, int64_t to) {
    // More than two starters cannot happen for the patterns Find builds;
    // the plain walk handles any table all the same.
    const bool skip = a.StarterCount <= 2;
    StarterSkip starters{a, data, to};
    int64_t i = from;
    while (i < to) {
        if (j == 1 && a.Length > 1) {
            i = NextPossibleStart(a, data, i, to);
            if (i == to) break;
        } else if (j == 1 && skip) {
            i = starters.Next(i);
            if (i == to) break;
        } else if (j > 1 && data[i] == a.StayByte[j - 1]) {
            i = SkipRun(data, i, to, data[i]);
            if (i == to) break;
        }
        j = a.Next[j - 1][data[i++]];
        if (j > a.Length) break;
    }
    return i;
}

bool PatternStandsAt(const MatchAutomaton& a, const uint8_t* data, int64_t s) {
    for (int k = 0; k < a.Length; ++k)
        if (!a.Accepts[k][data[s + k]]) return false;
    return true;
}

#if defined(__x86_64__)
// The places from s on, 32 at a time, whose filter bytes stand for the
// pattern's: a bit for each. Both loads stay inside the data as long as
// s + L + 31 <= n, since FilterAt[1] is the last pattern position.
struct WideFilter {
    __m256i X0, Y0, X1, Y1;
    int At0, At1;

    __attribute__((target("avx2"))) explicit WideFilter(const MatchAutomaton& a)
        : X0(_mm256_set1_epi8(static_cast<char>(a.FilterBytes[0][0]))),
          Y0(_mm256_set1_epi8(static_cast<char>(a.FilterBytes[0][1]))),
          X1(_mm256_set1_epi8(static_cast<char>(a.FilterBytes[1][0]))),
          Y1(_mm256_set1_epi8(static_cast<char>(a.FilterBytes[1][1]))), At0(a.FilterAt[0]), At1(a.FilterAt[1]) {}

    // The bytes at the last filter position that stand for its pattern byte.
    __attribute__((target("avx2"))) __m256i LastHits(const uint8_t* data, int64_t s) const {
        const __m256i b1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + s + At1));
        return _mm256_or_si256(_mm256_cmpeq_epi8(b1, X1), _mm256_cmpeq_epi8(b1, Y1));
    }
    __attribute__((target("avx2"))) uint32_t Candidates(const uint8_t* data, int64_t s, __m256i lastHits) const {
        const __m256i b0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + s + At0));
        const __m256i hit0 = _mm256_or_si256(_mm256_cmpeq_epi8(b0, X0), _mm256_cmpeq_epi8(b0, Y0));
        return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_and_si256(hit0, lastHits)));
    }
};

// The wide part of NextOccurrence, on processors that have it: 64 places
// a round. Most rounds hold no byte of the last filter position at all, and
// end after that one test, as a search for a single byte would; only the
// others test the second position. Leaves s where the narrow part goes on
// when it finds nothing.
__attribute__((target("avx2"))) int64_t NextOccurrenceWide(const MatchAutomaton& a, const uint8_t* data,
                                                            int64_t& s, int64_t n) {
    const WideFilter filter(a);
    for (; s + a.Length + 63 <= n; s += 64) {
        const __m256i low = filter.LastHits(data, s), high = filter.LastHits(data, s + 32);
        if (_mm256_testz_si256(_mm256_or_si256(low, high), _mm256_or_si256(low, high))) continue;
        const uint64_t bits = filter.Candidates(data, s, low) | uint64_t(filter.Candidates(data, s + 32, high)) << 32;
        for (uint64_t b = bits; b != 0; b &= b - 1) {
            const int64_t at = s + std::countr_zero(b);
            if (PatternStandsAt(a, data, at)) return at;
        }
    }
    return n;
}
#endif

// The first s from 'from' on where the whole pattern stands in data[s ..
// s + L) with s + L <= n, or n. The two filter positions rule out most
// places many at a time; the rest are compared whole.
int64_t NextOccurrence(const MatchAutomaton& a, const uint8_t* data, int64_t from, int64_t n) {
    if (!a.CanOccur) return n;
    int64_t s = from;
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx2")) {
        const int64_t at = NextOccurrenceWide(a, data, s, n);
        if (at < n) return at;
    }
#endif
    const int at0 = a.FilterAt[0], at1 = a.FilterAt[1];
    for (; s + a.Length <= n; ++s)
        if (a.Accepts[at0][data[s + at0]] && a.Accepts[at1][data[s + at1]] && PatternStandsAt(a, data, s)) return s;
    return n;
}

// How far back from a place the scan starts following every j at once,
// and how long the stretch must be before it tries (else the table alone
// is cheaper than a try that does not pay).
constexpr int64_t MeetWindow = 64;
constexpr int64_t MeetGap = 4096;

// j at data[x], from j exactly known at data[i]. Between them the pattern
// does not stand, so no match completes there, and the j of the step is
// one of 1..L at any place. Over a long stretch every j is followed through
// the last MeetWindow bytes before x: where they have all met, that one j
// is the scan's. Where they have not, the table goes over the stretch.
int JAtPlace(const MatchAutomaton& a, int j, const uint8_t* data, int64_t i, int64_t x) {
    const int L = a.Length;
    if (x - i > MeetGap) {
        uint32_t possible = (uint32_t(2) << L) - 2; // bit k: j = k is possible
        for (int64_t p = x - MeetWindow; p < x; ++p) {
            uint32_t next = 0;
            for (uint32_t bits = possible; bits != 0; bits &= bits - 1)
                next |= uint32_t(1) << a.Next[std::countr_zero(bits) - 1][data[p]];
            possible = next & ((uint32_t(2) << L) - 2); // a match here would be no j of the scan's
            if (std::has_single_bit(possible)) {
                j = std::countr_zero(possible);
                RunTable(a, j, data, p + 1, x);
                return j;
            }
        }
    }
    RunTable(a, j, data, i, x);
    return j;
}

// The table picks up where the pattern might end a match: over the first
// L - 1 bytes when a partial match comes in from the piece before (those
// bytes may end a pattern whose start is not here to be seen), and over
// each place the pattern stands; j is carried across the stretches between
// them by JAtPlace.
int64_t RunWithFilter(const MatchAutomaton& a, int& j, const uint8_t* data, int64_t n) {
    const int L = a.Length;
    int64_t i = 0;
    if (j > 1) {
        i = RunTable(a, j, data, 0, std::min<int64_t>(n, L - 1));
        if (j > L) return i;
    }
    while (i < n) {
        const int64_t s = NextOccurrence(a, data, std::max<int64_t>(i - (L - 1), 0), n);
        if (s == n) {
            j = JAtPlace(a, j, data, i, n);
            return n;
        }
        const int64_t from = std::max(s, i);
        j = JAtPlace(a, j, data, i, from);
        i = RunTable(a, j, data, from, s + L);
        if (j > L) return i;
    }
    return i;
}

// The pattern positions the literal search tests first.
void ChooseFilter(MatchAutomaton& a, const uint8_t* pattern) {
    const int last = a.Length - 1;
    int first = 0;
    while (first < last && pattern[first] == pattern[last]) ++first;
    if (first == last) first = 0;
    a.FilterAt[0] = first;
    a.FilterAt[1] = last;
    for (int f = 0; f < 2; ++f) {
        int count = 0;
        a.FilterBytes[f][0] = 0;
        for (int c = 0; c < 256 && count < 2; ++c)
            if (a.Accepts[a.FilterAt[f]][c]) a.FilterBytes[f][count++] = static_cast<uint8_t>(c);
        a.FilterBytes[f][1] = a.FilterBytes[f][count == 2 ? 1 : 0];
    }
    a.CanOccur = true;
    for (int k = 0; k < a.Length; ++k)
        if (std::find(a.Accepts[k], a.Accepts[k] + 256, true) == a.Accepts[k] + 256) a.CanOccur = false;
}
} // namespace

void BuildMatchAutomaton(MatchAutomaton& a, const uint8_t* pattern, int length, bool foldLetters) {
    a.Length = length;
    a.StarterCount = 0;
    for (int j = 1; j <= length; ++j) {
        const int refeed = RefeedOf(pattern, j);
        for (int c = 0; c < 256; ++c) {
            const uint8_t read = foldLetters ? FoldLetter(uint8_t(c)) : uint8_t(c);
            a.Next[j - 1][c] = static_cast<uint8_t>(StepAfterRefeed(pattern, j, refeed, read));
            a.Accepts[j - 1][c] = read == pattern[j - 1];
        }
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
    if (length > 0) ChooseFilter(a, pattern);
}

// A one-byte pattern is its own literal search (memchr), and j never moves
// from 1 without a match.
int64_t RunMatchStep(const MatchAutomaton& a, int& j, const uint8_t* data, int64_t n) {
    if (a.Length == 1) return RunTable(a, j, data, 0, n);
    return RunWithFilter(a, j, data, n);
}

int NumericPattern(int32_t n, uint8_t bytes[4]) {
    const auto u = static_cast<uint32_t>(n);
    for (int k = 0; k < 4; ++k) bytes[k] = static_cast<uint8_t>(u >> (8 * k));
    int length = 4;
    while (length > 1 && bytes[length - 1] == 0) --length;
    return length;
}
