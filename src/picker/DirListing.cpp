#include <string>

#include "fs/FileSystem.h"
#include "picker/Country.h"
#include "picker/Picker.h"
#include "ui/Console.h"
#include "text/Text.h"

PickerState Picker;

void ClearDirEntries() {
    for (auto& entry : Picker.DirEntry) {
        entry.DirName.Set("");
        entry.DirSize = 0;
        entry.DirTime = 0;
        entry.DirAttr = 0;
    }
    Picker.DirEntryCount = 0;
}

void ResetPickerState() {
    ClearDirEntries();
    Picker.SortOrder = SortByName;
}

bool IsDirectoryEntry(const DirEntryRecord& entry) {
    return entry.DirAttr == AttrDirectory;
}

namespace {
constexpr int LineWidth = 37;

// An empty file that has only the archive bit is left out of a listing.
bool IsListed(const SearchRec& rec) {
    if (rec.Name == ".") return false;
    return !(rec.Attr == AttrArchive && rec.Size == 0);
}

void StoreEntry(DirEntryRecord& entry, const SearchRec& rec) {
    entry.DirName.Set(rec.Attr == AttrDirectory ? UpperCaseText(rec.Name)
                                                : LowerCaseText(rec.Name));
    entry.DirSize = rec.Size;
    entry.DirTime = rec.Time;
    entry.DirAttr = rec.Attr;
}
} // namespace

std::string DirEntryLine(int k) {
    const DirEntryRecord& entry = Picker.DirEntry[k];
    std::string line = PadRight(entry.DirName.Str(), 12);
    if (IsDirectoryEntry(entry)) return line + "    <DIR>                ";
    Country.TimeFormat = 2; // 12-hour clock, hours and minutes; "a" or "p" follows
    DosDateTime t = UnpackTime(entry.DirTime);
    DateRecord date;
    TimeRecord time;
    SplitDateTime(t.Year, t.Month, t.Day, t.Hour, t.Min, t.Sec, date, time);
    line += RightAligned(entry.DirSize, 9) + " " + FormatDate(date) + " " + FormatTime(time);
    line += time.Hour >= 12 ? "p" : "a";
    // A size of ten digits would push the line over the list's right edge.
    return line.substr(0, LineWidth);
}

void DrawDirEntry(int k) {
    WriteText(DirEntryLine(k));
}

void ReadDirectoryEntries() {
    Picker.DirEntryCount = 0;
    SearchRec rec;
    int error = FindFirst("*.*", AttrDirectory | AttrArchive, rec);
    if (error == ErrNoMoreFiles) Picker.DirEntry[0].DirName.Set("");
    while (error == DosOk && Picker.DirEntryCount < MaxListedEntries) {
        if (IsListed(rec)) StoreEntry(Picker.DirEntry[Picker.DirEntryCount++], rec);
        error = FindNext(rec);
    }
}
