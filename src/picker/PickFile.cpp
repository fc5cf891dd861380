#include <algorithm>
#include <string>

#include "fs/FileSystem.h"
#include "games/GameList.h"
#include "picker/Country.h"
#include "picker/Picker.h"
#include "ui/ListCursor.h"
#include "ui/ScreenKit.h"
#include "text/Text.h"

namespace {
constexpr int ListWidth = 37;

// One call of PickFile. Dir is the directory listed, without a trailing "\"
// (the root of drive C is "C:"); the list's Sel is the selected entry.
struct PickSession {
    int Rows, X, Y;
    char Drive;
    std::string Dir;
    ListCursor List;
    bool FirstListing, Reread, Done;
};

void UseFullScreenInGreyOnBlack() {
    SetWindow(1, 1, ScreenColumns, ScreenRows);
    SetTextBackground(Black);
    SetTextColor(LightGrey);
}

// The two rows above the list, cleared in the current colours.
void ClearHeader(const PickSession& s) {
    SetWindow(s.X, s.Y - 2, s.X + ListWidth - 1, s.Y - 1);
    ClearWindow();
}

void DrawHeader(const PickSession& s) {
    SetTextBackground(Magenta);
    SetTextColor(LightGrey);
    ClearHeader(s);
    // A long path wraps to the second row; one cell is kept free so that the
    // window never scrolls.
    WriteText((s.Dir + "\\").substr(0, 2 * ListWidth - 1));
    SetWindow(1, 1, ScreenColumns, ScreenRows);
}

// On the first listing the entry named by the start path is selected.
int PreselectedEntry(PickSession& s) {
    if (!s.FirstListing) return 0;
    s.FirstListing = false;
    int sel = 0;
    std::string wanted = Games.EditedGame.SaveFileName.Str();
    for (int k = 0; k < Picker.DirEntryCount; ++k)
        if (UpperCaseText(Picker.DirEntry[k].DirName.Str()) == wanted) sel = k;
    return sel;
}

void ListDirectory(PickSession& s) {
    s.List = ListCursor{0, 0, 0, 0};
    s.Dir = ChangeDirectory(s.Dir);
    DrawHeader(s);
    ReadDirectoryEntries();
    SortDirEntries(Picker.SortOrder, 0);
    int sel = PreselectedEntry(s);
    SetTextBackground(Brown);
    ClearRect(s.X, s.Y, s.X + ListWidth - 1, s.Y + s.Rows - 1);
    int shown = std::min(s.Rows, Picker.DirEntryCount);
    s.List = ListCursor{CentreTop(sel, shown), sel, shown, Picker.DirEntryCount};
    s.Reread = false;
}

void DrawList(const PickSession& s) {
    SetTextBackground(Brown);
    SetTextColor(Yellow);
    if (Picker.DirEntryCount == 0) return;
    for (int i = 0; i < s.List.Shown; ++i) {
        GotoXY(s.X, s.Y + i);
        DrawDirEntry(s.List.Top + i);
    }
    SetTextColor(White);
    GotoXY(s.X, s.Y + s.List.Sel - s.List.Top);
    DrawDirEntry(s.List.Sel);
    SetTextColor(Yellow);
}

void EnterSelectedEntry(PickSession& s) {
    if (Picker.DirEntryCount == 0) return;
    const DirEntryRecord& entry = Picker.DirEntry[s.List.Sel];
    if (IsDirectoryEntry(entry)) {
        s.Dir = ChangeDirectory(s.Dir + "\\" + entry.DirName.Str());
        Picker.SortOrder = SortByName;
    } else {
        Games.EditedGame.SaveFileName.Set(UpperCaseText(entry.DirName.Str()));
        Games.EditedGame.SaveDirectory.Set(s.Dir);
        s.Done = true;
    }
    s.Reread = true;
}

void LeaveWithEsc(PickSession& s) {
    UseFullScreenInGreyOnBlack();
    s.Reread = true;
    s.Done = true;
}

bool IsLetter(uint8_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Asks for a drive letter in the header; any other key leaves the drive as
// it was. The directory is listed again either way.
void ChangeDrive(PickSession& s) {
    SetTextBackground(LightGrey);
    SetTextColor(Red);
    ClearHeader(s);
    SetWindow(1, 1, ScreenColumns, ScreenRows);
    WriteAt(s.X + 4, s.Y - 2, "Type the new DRIVE letter");
    WriteAt(s.X + 4, s.Y - 1, "or any other key to abort");
    SetTextBackground(Magenta);
    SetTextColor(White);
    GotoXY(s.X, s.Y - 2);
    WriteChar(static_cast<uint8_t>(s.Drive));
    GotoXY(s.X, s.Y - 2);
    SetCursorHidden(false);
    ReadLastKey();
    if (IsLetter(LastKey.Char)) {
        std::string letter = UpperCaseText(std::string(1, static_cast<char>(LastKey.Char)));
        s.Dir = ChangeDirectory(letter + ":\\");
        if (!s.Dir.empty()) s.Drive = s.Dir[0];
    }
    SetCursorHidden(true);
    UseFullScreenInGreyOnBlack();
    s.Reread = true;
}

void SortList(PickSession& s, SortOrderCode order) {
    Picker.SortOrder = order;
    s.List.Sel = SortDirEntries(order, s.List.Sel);
    s.List.Top = CentreTop(s.List.Sel, s.List.Shown);
}

void ActOnKey(PickSession& s) {
    if (LastKey.Char == 0) {
        MoveListCursor(s.List, LastKey.Scan);
        return;
    }
    switch (LastKey.Char) {
    case KeyEnter: EnterSelectedEntry(s); break;
    case KeyEsc: LeaveWithEsc(s); break;
    case 'C':
    case 'c': ChangeDrive(s); break;
    case 'N':
    case 'n': SortList(s, SortByName); break;
    case 'S':
    case 's': SortList(s, SortBySize); break;
    case 'T':
    case 't': SortList(s, SortByTime); break;
    default: break;
    }
}
} // namespace

std::string PickFile(std::string_view startPath, int rows, int x, int y) {
    PickSession s{};
    s.Rows = rows;
    s.X = x;
    s.Y = y;
    Picker.SortOrder = SortByName;
    s.Drive = startPath.empty() ? HomeDirectory()[0] : startPath[0];
    std::string dir, name, ext;
    SplitPath(startPath, dir, name, ext);
    s.Dir = WithoutTrailingBackslashes(dir);
    Games.EditedGame.SaveDirectory.Set(s.Dir);
    Games.EditedGame.SaveFileName.Set(name + ext);
    s.FirstListing = true;
    if (s.Dir.empty()) {
        s.Dir = std::string(1, s.Drive) + ":";
        s.FirstListing = false;
    }
    while (!s.Done) {
        ListDirectory(s);
        while (!s.Reread) {
            DrawList(s);
            ReadLastKey();
            ActOnKey(s);
        }
    }
    ChangeDir(HomeDirectory());
    SetTextBackground(Black);
    SetTextColor(LightGrey);
    if (LastKey.Char == KeyEsc) return std::string(startPath);
    return UpperCaseText(s.Dir + "\\" + Picker.DirEntry[s.List.Sel].DirName.Str());
}
