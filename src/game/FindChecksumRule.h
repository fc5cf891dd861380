#pragma once
// Finding the rule behind bytes suspected to be a checksum: every kind of
// sum a rules file can name, each store size and byte order at the place,
// over the ranges a game plausibly sums. A rule is offered only when it
// holds in the first file and, when a second file is given, in both.
#include <cstdint>
#include <functional>
#include <vector>

#include "game/ChecksumRules.h"

// Called as the search goes; returns false when the user stops it, and the
// search then offers what it found so far.
using SearchGoOn = std::function<bool(int64_t done, int64_t total)>;

// The search holds the files in memory with a few words beside each byte, and
// its time grows with their size; a larger file is not searched.
constexpr int64_t LargestSearchedFile = int64_t(4) << 20;

// The rules that hold with their store at storeOffset; second may be null.
std::vector<ChecksumRule> FindChecksumRules(const ByteSource& first, const ByteSource* second,
                                            int64_t storeOffset, const SearchGoOn& goOn);
