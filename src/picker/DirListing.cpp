#include <string>

#include "fs/FileSystem.h"
#include "picker/Country.h"
#include "picker/Picker.h"
#include "text/Text.h"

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

std::string DirEntryLine(const DirEntryRecord& entry) {
    std::string line = PadRight(entry.DirName.Str(), 12);
    if (IsDirectoryEntry(entry)) return line + "    <DIR>                ";
    // The listing's own clock: 12 hours, hours and minutes; "a" or "p" follows.
    CountrySettings clock = Country;
    clock.TimeFormat = 2;
    DosDateTime t = UnpackTime(entry.DirTime);
    DateRecord date;
    TimeRecord time;
    SplitDateTime(t.Year, t.Month, t.Day, t.Hour, t.Min, t.Sec, date, time);
    line += RightAligned(entry.DirSize, 9) + " " + FormatDate(date) + " " + FormatTime(time, clock);
    line += time.Hour >= 12 ? "p" : "a";
    // A size of ten digits would push the line over the list's right edge.
    return line.substr(0, LineWidth);
}

void ReadDirectoryEntries(DirListing& listing) {
    listing = DirListing{};
    SearchRec rec;
    int error = FindFirst("*.*", AttrDirectory | AttrArchive, rec);
    while (error == DosOk && listing.DirEntryCount < MaxListedEntries) {
        if (IsListed(rec)) StoreEntry(listing.DirEntry[listing.DirEntryCount++], rec);
        error = FindNext(rec);
    }
}
