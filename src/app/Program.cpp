// One run of the editor: start-up (country, start-up directory, console,
// game list), the games screen, and shut-down.
#include "app/Program.h"

#include <cstdio>
#include <memory>

#include "fs/FileSystem.h"
#include "game/Backups.h"
#include "games/GameList.h"
#include "games/GamesScreen.h"
#include "picker/Country.h"
#include "ui/Console.h"

namespace {
void ClearToLightGreyOnBlack() {
    SetWindow(1, 1, ScreenColumns, ScreenRows);
    SetTextBackground(Black);
    SetTextColor(LightGrey);
    ClearWindow();
}
} // namespace

int RunTessaly(bool backups) {
    InstallOutOfMemoryStop();
    ReadCountryInfo();
    // The start-up directory must fit the 67 characters of a DOS path before
    // anything is drawn.
    RecordHomeDirectory();
    if (static_cast<int>(HomeDirectory().size()) > MaxDosPath) {
        std::fprintf(stderr, "tessaly: the current directory %s is longer than %d characters as a DOS path\n",
                     HomeDirectory().c_str(), MaxDosPath);
        return 1;
    }
    // Temporary files of saves that a killed run left behind.
    RemoveStaleTemporaryFilesIn(HomeDirectory());
    ConsoleOpen();
    SetRunErrorCleanup(ConsoleClose);
    SetCursorHidden(true);
    ClearToLightGreyOnBlack();
    auto games = std::make_unique<GameListState>();
    if (FileExists(InHomeDirectory(GameListFileName))) LoadGameList(*games);
    GamesScreen(*games, BackupsInStartupDirectory(backups));
    ClearToLightGreyOnBlack();
    SetCursorHidden(false);
    ConsoleClose();
    return 0;
}
