#include "app/Program.h"

#include <cstdio>

#include "fs/FileSystem.h"
#include "games/GameList.h"
#include "module/VariableDialogs.h"
#include "module/VariableTable.h"
#include "picker/Country.h"
#include "picker/Picker.h"
#include "tools/ToolsState.h"
#include "ui/Console.h"
#include "ui/LineEditor.h"
#include "ui/ScreenKit.h"

void SetStartingValues() {
    ResetGameListState();
    ResetPickerState();
    ResetKeyEvent();
    ResetModuleState();
    ResetToolsState();
}

namespace {
void ClearToLightGreyOnBlack() {
    SetWindow(1, 1, ScreenColumns, ScreenRows);
    SetTextBackground(Black);
    SetTextColor(LightGrey);
    ClearWindow();
}
} // namespace

int RunTessaly() {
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
    ConsoleOpen();
    SetRunErrorCleanup(ConsoleClose);
    SetStartingValues();
    SetCursorHidden(true);
    ClearToLightGreyOnBlack();
    if (FileExists("GAMEDAT.TSL")) LoadGameList();
    GamesScreen();
    ClearToLightGreyOnBlack();
    SetCursorHidden(false);
    ConsoleClose();
    return 0;
}
