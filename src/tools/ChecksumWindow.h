#pragma once
// The checksum rules of the open game: their status in a few cells of the
// module and tools screens, and the K window of the tools.
#include "game/OpenGame.h"

// "SUMS OK" (black) or "BAD name" (red) at (x, y), cut to width, on the
// background set; nothing for a game without rules.
void WriteChecksumStatus(const OpenGame& game, int x, int y, int width);
