#pragma once
// A game of the list as GAMEDAT.TSL stores it.
#include <string_view>

#include "fs/FixedText.h"

// 125 bytes, the same in memory and in the file. The bytes after each text
// are zeros.
struct GameRecord {
    FixedText<30> GameName;
    FixedText<67> SaveDirectory; // drive and directory, no trailing backslash ("C:" for the root)
    FixedText<12> SaveFileName;
    FixedText<12> ModuleFileName; // NAME.MDL in the start-up directory
};
static_assert(sizeof(GameRecord) == 125);

constexpr int MaxGames = 256;
constexpr std::string_view GameListFileName = "GAMEDAT.TSL";
