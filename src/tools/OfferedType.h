#pragma once
// The type M offers for a new variable: the type of the number that the last
// Find or V found where the cursor is, so that Enter takes the variable the
// user was looking for; anywhere else an unsigned byte.
#include <cstdint>

#include "game/OpenGame.h"

int OfferedTypeAt(const OpenGame& game, int32_t offset);
void OfferTypeAt(OpenGame& game, int32_t offset, int type);
// The type of a number Find found in this many bytes (1..4). Find seeks no
// negative numbers, so one and two bytes are unsigned; three bytes need the
// four of the only wider type.
int NumericTypeOfSize(int bytes);
