#pragma once
// V (Value changes): the scans of the split screen's two files for the
// places where a value changed by a rule. The second file holds the values
// before, the saved game file the values after; a place is the offset of a
// value that lies wholly inside both files.
#include <cstdint>
#include <vector>

#include "game/OpenGame.h"
#include "tools/BlockScan.h"
#include "tools/ChangeRule.h"

// Every place from offset 0 to the end, gathered into out.
ScanOutcome SearchPlaces(OpenGame& game, const ChangeRule& rule, PlaceCollector& out);
// From the byte after the cursor to the first place: FoundAt.
ScanOutcome ScanToNextPlace(OpenGame& game, const ChangeRule& rule, int32_t cursorOffset);
// The given places (ascending) tested again against the files open now; the
// ones where the rule holds are gathered into out.
ScanOutcome NarrowPlaces(OpenGame& game, const ChangeRule& rule, const std::vector<int32_t>& places,
                         PlaceCollector& out);
