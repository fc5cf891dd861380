#pragma once
// The match step of Find as a table. The step, with its refeed of the
// broken partial match, depends only on the index j of the next pattern byte
// and on the byte read, so it is worked out once per pattern for every pair.
//
// A match of the step always ends where the pattern stands literally (its
// letters folded for a text search): j - 1 counts bytes just read that equal
// the pattern's first j - 1, however j got there. So the scan looks for the
// literal pattern first and applies the table only where it stands, and
// near the edges of the data, where j must be carried on exactly.
#include <cstdint>

#include "game/SearchState.h"

struct MatchAutomaton {
    int Length; // L, 1..20
    // Next[j - 1][c]: the j that follows j (1..L) when byte c is read;
    // L + 1 means the match is complete.
    uint8_t Next[MaxSearchLength][256];
    // The bytes that move j away from 1; every other byte leaves it there.
    uint8_t Starters[256];
    int StarterCount;
    // The bytes that equal a pattern byte (after folding). Any other byte
    // sets j to 1 whatever j was, so a match needs L such bytes in a row.
    bool InPattern[256];
    // StayByte[j - 1]: for j > 1 the one byte that leaves j where it is (a
    // run of zeros in the middle of a partial match), or -1. There is never
    // more than one: it must equal the pattern byte that the refeed would
    // compare next.
    int StayByte[MaxSearchLength];
    // Accepts[k][c]: byte c read stands for pattern byte k + 1 (it equals
    // it after folding).
    bool Accepts[MaxSearchLength][256];
    // The two pattern positions (0-based) the search for the literal pattern
    // tests first, and for each the one or two bytes that stand for it (the
    // same byte twice when there is one). Rare bytes make a fast search: the
    // last position, and the first whose byte differs from the last one's.
    int FilterAt[2];
    uint8_t FilterBytes[2][2];
    // False when some pattern byte is a lower-case letter of a text search:
    // no byte read stands for it, so the pattern never occurs.
    bool CanOccur;
};

// foldLetters: a byte a..z is read as A..Z (a text search).
void BuildMatchAutomaton(MatchAutomaton& a, const uint8_t* pattern, int length, bool foldLetters);

// The match step over data[0 .. n) from the index j (1..L). Stops after the
// byte that completes a match and returns how many bytes it used; j is left
// exactly where the byte-by-byte step would leave it (L + 1 after a match),
// so that the next piece of the file goes on from there.
int64_t RunMatchStep(const MatchAutomaton& a, int& j, const uint8_t* data, int64_t n);

// A whole number 0..2147483647 as Find seeks it: little-endian in the fewest
// bytes (1..4) that hold it. Returns the count.
int NumericPattern(int32_t n, uint8_t bytes[4]);
