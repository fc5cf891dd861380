#include <algorithm>
#include <string>

#include "fs/FileSystem.h"
#include "games/GameList.h"
#include "picker/Country.h"
#include "picker/Picker.h"
#include "ui/LineEditor.h"
#include "ui/ListCursor.h"
#include "ui/ScreenKit.h"
#include "text/Text.h"

namespace {
constexpr int ListX = 55, ListY = 12, ListRows = 13;
// A blank at each end sorts it above every file name.
constexpr std::string_view NewFileEntry = " *NEW FILE* ";

// " *NEW FILE* " and the module files of the start-up directory, in lower
// case and name order.
void ListModuleFiles() {
    ClearDirEntries();
    Picker.DirEntry[0].DirName.Set(NewFileEntry);
    Picker.DirEntryCount = 1;
    SearchRec rec;
    for (int error = FindFirst("*.MDL", AttrArchive, rec);
         error == DosOk && Picker.DirEntryCount < MaxListedEntries; error = FindNext(rec))
        Picker.DirEntry[Picker.DirEntryCount++].DirName.Set(LowerCaseText(rec.Name));
}

// The game's own module is highlighted and centred when it is listed.
ListCursor PlaceOnGamesModule(int sel) {
    int shown = std::min(Picker.DirEntryCount, ListRows);
    ListCursor list{0, sel, shown, Picker.DirEntryCount};
    for (int i = 0; i < Picker.DirEntryCount; ++i) {
        if (UpperCaseText(Picker.DirEntry[i].DirName.Str()) ==
            Games.EditedGame.ModuleFileName.Str()) {
            list.Sel = i;
            list.Top = CentreTop(i, shown);
        }
    }
    return list;
}

std::string EntryText(int i) {
    return PadRight(Picker.DirEntry[i].DirName.Str(), 12);
}

void DrawChooserList(const ListCursor& list) {
    SetTextBackground(Brown);
    SetTextColor(Yellow);
    for (int r = 0; r < list.Shown; ++r)
        WriteAt(ListX, ListY + r, EntryText(list.Top + r));
    WriteAt(ListX, ListY + list.Sel - list.Top, list.Sel == 0 ? White + Blinking : White,
            EntryText(list.Sel));
    SetTextColor(Yellow);
}

// A typed name, forced to NAME.MDL. Returns false when the name was refused
// and the chooser goes on; true when it ends (a name accepted, or Esc).
bool EnterNewModuleName() {
    std::string previous = Games.EditedGame.ModuleFileName.Str();
    std::string typed = EditLine(ListX, ListY, 12, previous).value_or("");
    if (LastKey.Char == KeyEsc) return true;
    std::string name = typed.empty() ? previous : UpperCaseText(typed);
    if (!ValidModuleName(name)) {
        SetTextBackground(Brown);
        WriteAt(43, 10, White + Blinking, "ERROR! BAD FILE NAME. TRY AGAIN.");
        DrawModuleChooser(); // blanks the list box; the error line stays
        Games.EditedGame.ModuleFileName.Set(previous);
        return false;
    }
    Games.EditedGame.ModuleFileName.Set(WithModuleExtension(name));
    return true;
}

void LeaveWithEsc() {
    SetWindow(1, 1, ScreenColumns, ScreenRows);
    SetTextBackground(Black);
    SetTextColor(LightGrey);
}
} // namespace

void DrawModuleChooser() {
    SetTextBackground(Black);
    SetTextColor(LightGrey);
    WriteAt(45, 7, "Choose an existing MODULE file");
    WriteAt(46, 8, "or create a new MODULE file.");
    WriteAt(49, 9, Cyan, "\x18\x19 PgUp PgDn HOME END");
    SetTextBackground(Brown);
    SetTextColor(Yellow);
    ClearRect(ListX - 1, ListY, ListX + 12, ListY + ListRows - 1);
}

void ChooseModuleFile() {
    DrawModuleChooser();
    ListModuleFiles();
    ListCursor list = PlaceOnGamesModule(SortDirEntries(SortByName, 0));
    for (;;) {
        DrawChooserList(list);
        ReadLastKey();
        if (LastKey.Char == 0) {
            MoveListCursor(list, LastKey.Scan);
        } else if (LastKey.Char == KeyEsc) {
            return LeaveWithEsc();
        } else if (LastKey.Char == KeyEnter && list.Sel > 0) {
            Games.EditedGame.ModuleFileName.Set(
                UpperCaseText(Picker.DirEntry[list.Sel].DirName.Str()));
            return;
        } else if (LastKey.Char == KeyEnter && EnterNewModuleName()) {
            return;
        }
    }
}
