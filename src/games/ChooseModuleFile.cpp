// The module file chooser of the Add/Edit dialog: the module files of the
// start-up directory, or a new name typed in.
#include <algorithm>
#include <string>
#include <vector>

#include "fs/FileSystem.h"
#include "games/EditGameDialog.h"
#include "games/ModuleNames.h"
#include "picker/Picker.h"
#include "text/Text.h"
#include "ui/LineEditor.h"
#include "ui/ListCursor.h"
#include "ui/ScreenKit.h"

namespace {
constexpr int ListX = 55, ListY = 12, ListRows = 13;
// " *NEW FILE* " and at most 254 module files, in the order the directory
// search gives them before the sort.
constexpr int MaxChoices = 255;
// A blank at each end sorts it above every file name.
constexpr std::string_view NewFileEntry = " *NEW FILE* ";

DirEntryRecord ChoiceNamed(std::string_view name) {
    DirEntryRecord entry{};
    entry.DirName.Set(name);
    return entry;
}

// " *NEW FILE* " and the module files of the start-up directory, in lower
// case and name order.
void ListModuleFiles(DirListing& listing) {
    listing.DirEntry = {ChoiceNamed(NewFileEntry)};
    std::vector<SearchRec> found;
    FindAll(InHomeDirectory("*.MDL"), AttrArchive, found);
    for (const SearchRec& rec : found) {
        if (DirEntryCount(listing) == MaxChoices) break;
        listing.DirEntry.push_back(ChoiceNamed(LowerCaseText(rec.Name)));
    }
}

const FixedText<12>& NameOf(const DirListing& listing, int i) {
    return listing.DirEntry[static_cast<size_t>(i)].DirName;
}

// The game's own module is highlighted and centred when it is listed.
ListCursor PlaceOnGamesModule(const DirListing& listing, const GameRecord& game, int sel) {
    const int count = DirEntryCount(listing);
    int shown = std::min(count, ListRows);
    ListCursor list{0, sel, shown, count};
    for (int i = 0; i < count; ++i) {
        if (UpperCaseText(NameOf(listing, i).Str()) == game.ModuleFileName.Str()) {
            list.Sel = i;
            list.Top = CentreTop(i, shown, count);
        }
    }
    return list;
}

std::string EntryLine(const DirListing& listing, int i) { return PadRight(NameOf(listing, i).Str(), 12); }

void DrawChooserList(const DirListing& listing, const ListCursor& list) {
    SetTextBackground(Brown);
    SetTextColor(Yellow);
    for (int r = 0; r < list.Shown; ++r)
        WriteAt(ListX, ListY + r, EntryLine(listing, list.Top + r));
    WriteAt(ListX, ListY + list.Sel - list.Top, list.Sel == 0 ? White + Blinking : White,
            EntryLine(listing, list.Sel));
    SetTextColor(Yellow);
}

// A typed name, forced to NAME.MDL. Refused: the name was bad and the
// chooser goes on; otherwise the chooser ends (a name accepted, or Esc).
Outcome EnterNewModuleName(GameRecord& game) {
    const std::string previous = game.ModuleFileName.Str();
    const std::optional<std::string> typed = EditLine(ListX, ListY, 12, previous);
    if (!typed) return Outcome::Cancelled;
    std::string name = typed->empty() ? previous : UpperCaseText(*typed);
    if (!ValidModuleName(name)) {
        SetTextBackground(Brown);
        WriteAt(43, 10, White + Blinking, "ERROR! BAD FILE NAME. TRY AGAIN.");
        DrawModuleChooser(); // blanks the list box; the error line stays
        return Outcome::Refused;
    }
    game.ModuleFileName.Set(WithModuleExtension(name));
    return Outcome::Done;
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

Outcome ChooseModuleFile(GameRecord& game) {
    DrawModuleChooser();
    DirListing listing;
    ListModuleFiles(listing);
    ListCursor list = PlaceOnGamesModule(listing, game, SortDirEntries(listing, SortByName, 0));
    for (;;) {
        DrawChooserList(listing, list);
        const KeyEvent key = ReadKeyEvent();
        if (IsExtended(key)) {
            MoveListCursor(list, key.Scan);
        } else if (key.Char == KeyEsc) {
            LeaveWithEsc();
            return Outcome::Cancelled;
        } else if (key.Char == KeyEnter && list.Sel > 0) {
            game.ModuleFileName.Set(UpperCaseText(NameOf(listing, list.Sel).Str()));
            return Outcome::Done;
        } else if (key.Char == KeyEnter) {
            const Outcome typed = EnterNewModuleName(game);
            if (typed != Outcome::Refused) return typed;
        }
    }
}
