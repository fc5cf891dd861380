// The file picker: a directory's entries in a list, with sorting, drive
// changes and the host name of the highlighted entry.
#include <algorithm>
#include <memory>
#include <string>

#include "fs/FileSystem.h"
#include "picker/Country.h"
#include "picker/Picker.h"
#include "ui/ListCursor.h"
#include "ui/ScreenKit.h"
#include "text/Text.h"

namespace {
constexpr int ListWidth = 37;

// One call of PickFile. Dir is the directory listed, without a trailing "\"
// (the root of drive C is "C:"); the list's Sel is the selected entry of
// Listing, sorted by SortOrder, and List.Count is the number of its entries.
// WantedName is the start path's file name, selected in the first listing,
// or after going up the name of the directory left, selected in the next.
// StartRead, when the caller has read the start directory, serves the first
// listing only, and only if it is of the directory listed. The entries are
// described as far as the keys can reach from the view (LookAhead), so that
// List.Count, which counts the entries still only named too, is exact
// wherever the keys would find out the difference.
struct PickSession {
    int Rows, X, Y;
    HostNameRow NameRow;
    const DirectoryRead* StartRead;
    char Drive;
    std::string Dir;
    std::string WantedName;
    DirListing Listing;
    uint8_t SortOrder;
    ListCursor List;
    bool FirstListing, Reread, Done, Chosen;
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

const DirEntryRecord& Entry(const PickSession& s, int k) { return s.Listing.DirEntry[static_cast<size_t>(k)]; }

int WantedEntry(const PickSession& s) {
    int sel = 0;
    for (int k = 0; k < DirEntryCount(s.Listing); ++k)
        if (UpperCaseText(Entry(s, k).DirName.Str()) == s.WantedName) sel = k;
    return sel;
}

// On the first listing the entry named by the start path is selected, and
// after going up the directory left: looked for again once the entries up
// to it are described, as it may be one that is not listed.
int PreselectedEntry(PickSession& s) {
    if (!s.FirstListing) return 0;
    s.FirstListing = false;
    const int sel = WantedEntry(s);
    if (sel == 0) return 0;
    DescribeEntriesUpTo(s.Listing, size_t(sel) + 1);
    return WantedEntry(s);
}

// Describes the entries the keys can reach from a view whose last entry is
// last: a page beyond it, for Down and PgDn, and as much again for the
// first view's centring; counts them again.
void LookAhead(PickSession& s, int last) {
    DescribeEntriesUpTo(s.Listing, size_t(last) + 2 * size_t(s.Rows) + 1);
    s.List.Count = DirEntryCount(s.Listing);
}

// The caller's read of the start directory saves reading it again.
void ReadListedDirectory(PickSession& s) {
    const DirectoryRead* read = s.StartRead;
    s.StartRead = nullptr;
    if (read && read->Error == DosOk && read->Dir == s.Dir)
        StoreDirectoryEntries(s.Listing, read->Found);
    else
        ReadDirectoryEntries(s.Listing, s.Dir);
}

void ListDirectory(PickSession& s) {
    s.List = ListCursor{0, 0, 0, 0};
    s.Dir = ChangeDirectory(s.Dir);
    DrawHeader(s);
    ReadListedDirectory(s);
    if (s.SortOrder != SortByName) DescribeAllEntries(s.Listing);
    SortDirEntries(s.Listing, s.SortOrder, 0);
    int sel = PreselectedEntry(s);
    LookAhead(s, sel);
    SetTextBackground(Brown);
    ClearRect(s.X, s.Y, s.X + ListWidth - 1, s.Y + s.Rows - 1);
    const int count = DirEntryCount(s.Listing);
    int shown = std::min(s.Rows, count);
    s.List = ListCursor{CentreTop(sel, shown, count), sel, shown, count};
    s.Reread = false;
}

// The 8.3 names of two long names can look alike (ULTIMA~1, ULTIMA~2): the
// highlighted entry's own name tells them apart.
void DrawHostName(const PickSession& s) {
    constexpr std::string_view Label = "Full name: ";
    const int room = s.NameRow.Width - static_cast<int>(Label.size());
    SetTextBackground(Black);
    if (s.List.Count == 0) {
        WriteAt(s.NameRow.X, s.NameRow.Y, std::string(static_cast<size_t>(s.NameRow.Width), ' '));
        return;
    }
    WriteAt(s.NameRow.X, s.NameRow.Y, LightGrey, Label);
    SetTextColor(White);
    WriteText(PadRight(ShownHostName(Entry(s, s.List.Sel).HostName, room), room));
}

void DrawList(const PickSession& s) {
    DrawHostName(s);
    SetTextBackground(Brown);
    SetTextColor(Yellow);
    if (s.List.Count == 0) return;
    for (int i = 0; i < s.List.Shown; ++i)
        WriteAt(s.X, s.Y + i, DirEntryLine(Entry(s, s.List.Top + i)));
    WriteAt(s.X, s.Y + s.List.Sel - s.List.Top, White, DirEntryLine(Entry(s, s.List.Sel)));
    SetTextColor(Yellow);
}

// Going up, the bar goes to the directory just left, as the next listing's
// wanted name.
void WantDirectoryLeft(PickSession& s) {
    const size_t slash = s.Dir.rfind('\\');
    if (slash == std::string::npos) return;
    s.WantedName = UpperCaseText(s.Dir.substr(slash + 1));
    s.FirstListing = true;
}

void EnterSelectedEntry(PickSession& s) {
    if (s.List.Count == 0) return;
    const DirEntryRecord& entry = Entry(s, s.List.Sel);
    if (IsDirectoryEntry(entry)) {
        if (entry.DirName.Str() == "..") WantDirectoryLeft(s);
        s.Dir = ChangeDirectory(s.Dir + "\\" + entry.DirName.Str());
        s.SortOrder = SortByName;
    } else {
        s.Chosen = true;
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

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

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
    const KeyEvent key = ReadKeyEvent();
    if (IsLetter(key.Char)) {
        std::string letter = UpperCaseText(std::string(1, static_cast<char>(key.Char)));
        s.Dir = ChangeDirectory(letter + ":\\");
        if (!s.Dir.empty()) s.Drive = s.Dir[0];
    }
    SetCursorHidden(true);
    UseFullScreenInGreyOnBlack();
    s.Reread = true;
}

void SortList(PickSession& s, SortOrderCode order) {
    s.SortOrder = order;
    if (order != SortByName) DescribeAllEntries(s.Listing);
    s.List.Count = DirEntryCount(s.Listing);
    s.List.Sel = SortDirEntries(s.Listing, order, s.List.Sel);
    s.List.Top = CentreTop(s.List.Sel, s.List.Shown, s.List.Count);
}

// The bar goes to the next name with that first letter; the list moves only
// when that entry is out of sight, and then centres it.
void JumpToName(PickSession& s, uint8_t c) {
    const int k = NextEntryStartingWith(s.Listing, s.List.Sel, c);
    if (k == s.List.Sel) return;
    s.List.Sel = k;
    if (k < s.List.Top || k >= s.List.Top + s.List.Shown) s.List.Top = CentreTop(k, s.List.Shown, s.List.Count);
}

void SortListByName(PickSession& s) { SortList(s, SortByName); }
void SortListBySize(PickSession& s) { SortList(s, SortBySize); }
void SortListByTime(PickSession& s) { SortList(s, SortByTime); }

// The commands by their keys (letters in either case). The keys that move
// the bar come before the table; every other letter and digit after it
// finds a name.
struct PickKey {
    KeyName Key;
    void (*Command)(PickSession&);
};
constexpr PickKey PickKeys[] = {
    {CharKey(KeyEnter), EnterSelectedEntry},
    {CharKey(KeyEsc), LeaveWithEsc},
    {LetterKey('C'), ChangeDrive},
    {LetterKey('N'), SortListByName},
    {LetterKey('S'), SortListBySize},
    {LetterKey('T'), SortListByTime},
};

// End goes to the last entry, and a name is looked for in all of them; any
// other key reaches a page beyond the view at most.
void DescribeWhatTheKeyReaches(PickSession& s, KeyEvent key) {
    const bool anywhere = IsExtended(key) ? key.Scan == ScanEnd : IsLetter(key.Char) || IsDigit(key.Char);
    if (anywhere)
        DescribeAllEntries(s.Listing);
    else
        LookAhead(s, s.List.Top + s.List.Shown);
    s.List.Count = DirEntryCount(s.Listing);
}

void ActOnKey(PickSession& s, KeyEvent key) {
    DescribeWhatTheKeyReaches(s, key);
    if (IsExtended(key)) {
        MoveListCursor(s.List, key.Scan);
        return;
    }
    if (const PickKey* command = KeyTableRow(PickKeys, key))
        command->Command(s);
    else if (IsLetter(key.Char) || IsDigit(key.Char))
        JumpToName(s, key.Char);
}
} // namespace

std::optional<std::string> PickFile(std::string_view startPath, int rows, int x, int y,
                                    HostNameRow nameRow, const DirectoryRead* startRead) {
    auto s = std::make_unique<PickSession>();
    s->Rows = rows;
    s->X = x;
    s->Y = y;
    s->NameRow = nameRow;
    s->StartRead = startRead;
    s->SortOrder = SortByName;
    s->Drive = startPath.empty() ? HomeDirectory()[0] : startPath[0];
    std::string dir, name, ext;
    SplitPath(startPath, dir, name, ext);
    s->Dir = WithoutTrailingBackslashes(dir);
    s->WantedName = name + ext;
    s->FirstListing = true;
    if (s->Dir.empty()) {
        s->Dir = std::string(1, s->Drive) + ":";
        s->FirstListing = false;
    }
    while (!s->Done) {
        ListDirectory(*s);
        while (!s->Reread) {
            DrawList(*s);
            ActOnKey(*s, ReadKeyEvent());
        }
    }
    SetTextBackground(Black);
    SetTextColor(LightGrey);
    if (!s->Chosen) return std::nullopt;
    return UpperCaseText(s->Dir + "\\" + Entry(*s, s->List.Sel).DirName.Str());
}
