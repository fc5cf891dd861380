#pragma once
// Compare files: the block comparison, and the scan of the saved game file
// against the split screen's second file.
#include <cstdint>

#include "game/OpenGame.h"
#include "tools/BlockScan.h"

// The index of the first byte at which a[0 .. n) and b[0 .. n) differ, or n
// when they are equal.
int64_t FirstDifference(const uint8_t* a, const uint8_t* b, int64_t n);

// Compares the saved game file with the second file from the byte after the
// cursor up to SaveFileSize; FoundAt is the first difference.
ScanOutcome ScanForDifference(OpenGame& game, int32_t cursorOffset);
