#pragma once
// Games for the tests of the game list, its screen and its dialog.
#include <cstdio>
#include <string>

#include "games/GameList.h"

// A record with every text set (tails zero, as the program keeps them).
inline GameRecord MakeGame(std::string_view name, std::string_view directory, std::string_view file,
                           std::string_view module) {
    GameRecord game;
    game.GameName.Set(name);
    game.SaveDirectory.Set(directory);
    game.SaveFileName.Set(file);
    game.ModuleFileName.Set(module);
    return game;
}

inline std::string ModuleName(int n) {
    char name[16];
    std::snprintf(name, sizeof name, "GAME%03d.MDL", n);
    return name;
}

// Puts count games in the list: "Game 1" .. "Game n", each with its own
// module GAMEnnn.MDL and the saved game file C:\SAVE.DAT.
inline void FillGameList(GameListState& games, int count) {
    for (int i = 0; i < count; ++i)
        games.GameList[i] = MakeGame("Game " + std::to_string(i + 1), "C:", "SAVE.DAT", ModuleName(i + 1));
    games.GameCount = count;
}

// The bytes of a record as SaveGameList writes them.
inline std::string RecordBytes(const GameRecord& game) {
    return std::string(reinterpret_cast<const char*>(&game), sizeof game);
}

// The names of the games in list order, joined by commas.
inline std::string GameNames(const GameListState& games) {
    std::string s;
    for (int i = 0; i < games.GameCount; ++i) s += (i ? "," : "") + games.GameList[i].GameName.Str();
    return s;
}
