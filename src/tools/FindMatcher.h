#pragma once
// The match step of Find as a table. The step, with its refeed of the
// broken partial match, depends only on the index j of the next pattern byte
// and on the byte read, so it is worked out once per pattern for every pair.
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
};

// a..z as A..Z; every other byte as it is. Letter keys and a text search
// fold only these, whatever the locale says.
uint8_t FoldLetter(uint8_t c);

// foldLetters: a byte a..z is read as A..Z (a text search).
void BuildMatchAutomaton(MatchAutomaton& a, const uint8_t* pattern, int length, bool foldLetters);

// The match step over data[0 .. n) from the index j (1..L). Stops after the
// byte that completes a match and returns how many bytes it used; j is left
// where the last byte put it (L + 1 after a match).
int64_t RunMatchStep(const MatchAutomaton& a, int& j, const uint8_t* data, int64_t n);

// A whole number 0..2147483647 as Find seeks it: little-endian in the fewest
// bytes (1..4) that hold it. Returns the count.
int NumericPattern(int32_t n, uint8_t bytes[4]);
