// One run of the editor: start-up (country, start-up directory, console,
// game list), the games screen, and shut-down.
#include "app/Program.h"

#include <cstdio>
#include <memory>
#include <vector>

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
// The game list, the modules and their rules files may be links into
// another folder, where their saves make their temporary files.
void RemoveStaleTemporaryFilesBehindLists() {
    RemoveStaleTemporaryFilesBehind(InHomeDirectory(GameListFileName));
    for (const char* pattern : {"*.MDL", "*.RUL"}) {
        std::vector<SearchRec> found;
        FindAll(InHomeDirectory(pattern), 0, found);
        for (const SearchRec& rec : found) RemoveStaleTemporaryFilesBehind(InHomeDirectory(rec.Name));
    }
}
} // namespace

int RunTessaly(bool backups) {
    InstallOutOfMemoryStop();
    ReadCountryInfo();
    // The start-up directory must fit the 67 characters of a DOS path before
    // anything is drawn.
    std::string hostHome;
    if (int e = TryRecordHomeDirectory(hostHome)) {
        std::fprintf(stderr, "tessaly: %s\n", HomeDirectoryRefusal(e, hostHome).c_str());
        return 1;
    }
    if (static_cast<int>(HomeDirectory().size()) > MaxDosPath) {
        std::fprintf(stderr, "tessaly: the current directory %s is longer than %d characters as a DOS path\n",
                     HomeDirectory().c_str(), MaxDosPath);
        return 1;
    }
    // Temporary files of saves that a killed run left behind: beside the
    // files of the start-up directory, behind its links, in the backups.
    RemoveStaleTemporaryFilesIn(HomeDirectory());
    RemoveStaleTemporaryFilesBehindLists();
    RemoveStaleTemporaryFilesOfBackups(BackupsInStartupDirectory(backups));
    ConsoleOpen();
    SetRunErrorCleanup(ConsoleClose);
    // After the console's own handlers, which it goes on to.
    RemoveTemporaryFileOnSignals();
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
