#pragma once
// The bytes of a GAMEDAT.TSL that lists one game whose saved game file and
// module stand in the session's folder, for the end-to-end tests that open
// a game.
#include <gtest/gtest.h>

#include <string>

#include "e2e/support/TmuxSession.h"
#include "fs/FileSystem.h"
#include "games/GameList.h"

inline std::string OneGameList(const TmuxSession& s, const char* name, const char* saveFile, const char* moduleFile) {
    std::string dosDirectory;
    EXPECT_EQ(HostToDosPath(s.Directory(), dosDirectory), DosOk);
    GameRecord game{};
    game.GameName.Set(name);
    game.SaveDirectory.Set(dosDirectory);
    game.SaveFileName.Set(saveFile);
    game.ModuleFileName.Set(moduleFile);
    return std::string(reinterpret_cast<const char*>(&game), sizeof game);
}
