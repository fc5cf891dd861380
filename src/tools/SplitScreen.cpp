// The split screen: a second file shown below the saved game file at the
// same offsets, chosen in the picker with the newest other copy of the save
// proposed, so that two saves taken before and after a change in the game
// can be read side by side.
#include <algorithm>
#include <cstdint>

#include "games/GameList.h"
#include "module/VariableTable.h"
#include "picker/Country.h"
#include "picker/Picker.h"
#include "tools/ToolsState.h"
#include "ui/ScreenKit.h"
#include "text/Text.h"

namespace {
int32_t SizeAsOffsetLimit(DosFile& file) {
    return static_cast<int32_t>(std::min<int64_t>(FileSizeInBytes(file), INT32_MAX));
}

// Every offset the tools can reach must exist in both files.
void LimitSizeToSecondFile() {
    Module.SaveFileSize = std::min(SizeAsOffsetLimit(Module.SaveFile), SizeAsOffsetLimit(Tools.SecondFile));
}

// The second file is only ever read, so a read-only copy of a save (a common
// way to keep one) can be compared too.
int OpenSecondFile() {
    if (Tools.SecondFile.Handle >= 0) CloseFile(Tools.SecondFile);
    AssignFile(Tools.SecondFile, Tools.SecondFileName);
    return TryOpenFileForReading(Tools.SecondFile, 1);
}

void LeaveSplit() {
    Tools.SplitScreen = false;
    if (Tools.SecondFile.Handle >= 0) CloseFile(Tools.SecondFile);
    Module.SaveFileSize = SizeAsOffsetLimit(Module.SaveFile);
    Tools.RowsShown = MaxRowsShown;
    KeepCursorInView();
}

void EnterSplit() {
    Tools.SplitScreen = true;
    Tools.RowsShown = SplitRowsShown;
    LimitSizeToSecondFile();
    KeepCursorInView();
}

// The path texts are compared as they stand; the same file reached through a
// link or another name is recognised once it is open.
void OpenChosenFile() {
    if (Tools.SecondFileName == SaveFilePath()) {
        ShowToolError(SameAsPrimary);
        return;
    }
    if (OpenSecondFile() != DosOk) {
        ShowToolError(SecondFileUnreadable);
        return;
    }
    if (IsSameOpenFile(Tools.SecondFile, Module.SaveFile)) {
        CloseFile(Tools.SecondFile);
        ShowToolError(SameAsPrimary);
        return;
    }
    EnterSplit();
}

void RedrawToolsScreen() {
    SetTextBackground(Black);
    SetTextColor(LightGrey);
    ClearWindow();
    LastKey.Char = 0;
    ClearRect(1, 1, 80, 18);
    DrawToolsHelp(Tools.SplitScreen);
}

void DrawSplitScreenHelp() {
    SetTextBackground(Black);
    SetTextColor(LightGrey);
    ClearRect(1, 19, 80, 25);
    DrawFrame(1, 19, 42, 25);
    DrawTitle(7, 19, "Split Screen Help Window");
    WriteAt(6, 21, "Choose the file for the second");
    WriteAt(8, 22, "half of the SPLIT SCREEN.");
    WriteAt(10, 23, Cyan, "\x18\x19 PgUp PgDn HOME END");
    WriteAt(4, 24, Cyan, "<ENTER>");
    SetTextColor(LightGrey);
    WriteText(" to choose. ");
    SetTextColor(Cyan);
    WriteText("<ESC>");
    SetTextColor(LightGrey);
    WriteText(" to abort.");
}

std::string SaveDirectoryPath() { return Games.GameList[Games.CurrentGame].SaveDirectory.Str() + "\\"; }
} // namespace

// The newest other file of exactly the save's size in its directory: the
// copy a user keeps before a change in the game is usually the last one made.
// Times are compared unsigned, so that dates from 2044 on (whose packed year
// sets the top bit) still count as the newer ones.
void GuessSecondFile() {
    const std::string saveName = Games.GameList[Games.CurrentGame].SaveFileName.Str();
    uint32_t bestTime = 0;
    SearchRec rec;
    for (int e = FindFirst(SaveDirectoryPath() + "*.*", AttrArchive, rec); e == DosOk; e = FindNext(rec)) {
        if (rec.Size != Module.SaveFileSize || static_cast<uint32_t>(rec.Time) <= bestTime || rec.Name == saveName)
            continue;
        Tools.SecondFileName = UpperCaseText(SaveDirectoryPath() + rec.Name);
        bestTime = static_cast<uint32_t>(rec.Time);
    }
}

void ChooseSecondFile() {
    DrawSplitScreenHelp();
    if (Tools.SecondFileName.empty()) GuessSecondFile();
    if (Tools.SecondFileName.empty()) Tools.SecondFileName = SaveDirectoryPath();
    Tools.SecondFileName = PickFile(Tools.SecondFileName, 5, 43, 21);
    SetTextBackground(Black);
}

void Split() {
    ChooseSecondFile();
    if (LastKey.Char != KeyEsc) OpenChosenFile();
    RedrawToolsScreen();
}

void Unsplit() {
    LeaveSplit();
    RedrawToolsScreen();
}

// The file may have changed or gone while the module screen was shown, so
// the smaller size is taken again.
bool ReopenSecondFile() {
    if (OpenSecondFile() != DosOk) {
        LeaveSplit();
        return false;
    }
    LimitSizeToSecondFile();
    KeepCursorInView();
    return true;
}
