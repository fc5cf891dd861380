#pragma once
// The block comparison of Compare files, apart from the files and the screen.
#include <cstdint>

// The index of the first byte at which a[0 .. n) and b[0 .. n) differ, or n
// when they are equal.
int64_t FirstDifference(const uint8_t* a, const uint8_t* b, int64_t n);
