#pragma once
// Find: the scan of the saved game file for the remembered search pattern,
// and the group of bytes a search may be made of.
#include <cstdint>

#include "game/OpenGame.h"
#include "tools/BlockScan.h"
#include "game/SearchState.h"
#include "ui/ScreenKit.h"

// A completed entry of Find becomes the remembered pattern.
void UseAsSearchPattern(SearchStateRecord& search, const uint8_t* bytes, int length);

// Scans the saved game file for the game's remembered search from the byte
// after the cursor (from the cursor itself when it is on the last byte), up
// to SaveFileSize. FoundAt is where the match starts.
ScanOutcome ScanSaveFile(OpenGame& game, int32_t cursorOffset);

// Asks for up to ten bytes, one field each, in the Find dialog. Done: the
// group became the remembered pattern; Cancelled: Esc, or Enter on the first
// field (the last search stays as it was).
Outcome EnterByteGroup(SearchStateRecord& search);
