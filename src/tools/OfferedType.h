#pragma once
// The type M offers for a new variable: the type of the number that the last
// Find or V found where the cursor is, so that Enter takes the variable the
// user was looking for, also after the cursor went away and came back by
// Goto; anywhere else an unsigned byte.
#include <cstdint>

#include "game/OpenGame.h"

// The variable M offers with the cursor on offset: while the cursor stands
// on the bytes of the number the last Find found or the inspector picked,
// or on those of a place V keeps, that number, from its first byte;
// anywhere else an unsigned byte at the cursor.
struct OfferedVariable {
    int32_t Offset;
    int Type;
};
OfferedVariable OfferedVariableAt(const OpenGame& game, int32_t offset);
// A number of the type found at offset, covering span bytes from there.
void OfferTypeAt(OpenGame& game, int32_t offset, int type, int32_t span = 1);
// The type of a number Find found in this many bytes (1..4). Find seeks no
// negative numbers, so one and two bytes are unsigned; three bytes need the
// four of the only wider type.
int NumericTypeOfSize(int bytes);
