#pragma once
// Find's match step as its rule reads, one byte at a time: the reference the
// table-driven scanner is compared with.
#include <cstdint>
#include <vector>

// The match step for one byte c (already folded for a text search), with the
// index j of the next pattern byte (1-based); returns the next j.
inline int ReferenceMatchStep(const std::vector<uint8_t>& P, int j, uint8_t c) {
    if (c == P[j - 1]) return j + 1;
    if (j == 1) return 1;
    // A partial match of j - 1 bytes broke off: P[2] .. P[n-1] and then c are
    // fed again; a byte that differs sets j to 1 and is not compared with P[1].
    const int n = j;
    j = 1;
    for (int k = 2; k <= n - 1; ++k) j = P[k - 1] == P[j - 1] ? j + 1 : 1;
    return c == P[j - 1] ? j + 1 : 1;
}

inline uint8_t ReferenceFold(uint8_t c, bool text) { return text && c >= 'a' && c <= 'z' ? uint8_t(c - 32) : c; }

struct ReferenceResult {
    bool Found;
    int32_t Cursor;
    bool NoMoreMatches;
    bool operator==(const ReferenceResult&) const = default;
};

// The whole scan of Find from the cursor: it starts at the byte after the
// cursor (at the cursor on the last byte), reads until a match completes or
// the file ends, and reports NoMoreMatches whenever it reached the end.
inline ReferenceResult ReferenceFind(const std::vector<uint8_t>& file, int32_t cursor,
                                     const std::vector<uint8_t>& P, bool text) {
    const int64_t size = static_cast<int64_t>(file.size());
    int64_t position = cursor < size - 1 ? cursor + 1 : cursor;
    const int L = static_cast<int>(P.size());
    if (position >= size) return {false, cursor, true};
    int j = 1;
    bool found = false;
    do {
        j = ReferenceMatchStep(P, j, ReferenceFold(file[static_cast<size_t>(position)], text));
        if (j > L) {
            found = true;
            cursor = static_cast<int32_t>(position - L + 1);
        }
        ++position;
    } while (!found && position < size);
    return {found, cursor, position >= size};
}
