// A directory's listing for the picker: which entries are listed, the line
// each shows, and the next name starting with a letter.
#include <string>

#include "fs/FileSystem.h"
#include "picker/Country.h"
#include "picker/Picker.h"
#include "text/Text.h"

int DirEntryCount(const DirListing& listing) { return static_cast<int>(listing.DirEntry.size()); }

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

DirEntryRecord EntryOf(const SearchRec& rec) {
    DirEntryRecord entry;
    entry.DirName.Set(rec.Attr == AttrDirectory ? UpperCaseText(rec.Name) : LowerCaseText(rec.Name));
    entry.DirSize = rec.Size;
    entry.DirTime = rec.Time;
    entry.DirAttr = rec.Attr;
    entry.HostName = rec.HostName;
    return entry;
}

uint8_t UpperCaseLetter(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c; }
} // namespace

std::string DirEntryLine(const DirEntryRecord& entry) {
    std::string line = PadRight(entry.DirName.Str(), 12);
    if (IsDirectoryEntry(entry)) return line + "    <DIR>                ";
    // The listing's own clock: 12 hours, hours and minutes; "a" or "p" follows.
    CountrySettings clock = CountryInUse();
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

void StoreDirectoryEntries(DirListing& listing, const std::vector<SearchRec>& found) {
    listing.DirEntry.clear();
    listing.DirEntry.reserve(found.size());
    for (const SearchRec& rec : found)
        if (IsListed(rec)) listing.DirEntry.push_back(EntryOf(rec));
}

void ReadDirectoryEntries(DirListing& listing, std::string_view dir) {
    std::vector<SearchRec> found;
    FindAll(DosChildPath(dir, "*.*"), AttrDirectory | AttrArchive, found);
    StoreDirectoryEntries(listing, found);
}

int NextEntryStartingWith(const DirListing& listing, int sel, uint8_t c) {
    const int count = DirEntryCount(listing);
    for (int step = 1; step < count; ++step) {
        const int k = (sel + step) % count;
        const FixedText<12>& name = listing.DirEntry[static_cast<size_t>(k)].DirName;
        if (!name.Empty() && UpperCaseLetter(static_cast<uint8_t>(name.Chars[0])) == UpperCaseLetter(c)) return k;
    }
    return sel;
}
