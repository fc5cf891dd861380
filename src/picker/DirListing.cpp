// A directory's listing for the picker: which entries are listed, the line
// each shows, and the next name starting with a letter.
#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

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

// The entry of a record, but for its host name, which the caller gives it.
DirEntryRecord EntryOf(const SearchRec& rec) {
    DirEntryRecord entry;
    entry.DirName.Set(rec.Attr == AttrDirectory ? UpperCaseText(rec.Name) : LowerCaseText(rec.Name));
    entry.DirSize = rec.Size;
    entry.DirTime = rec.Time;
    entry.DirAttr = rec.Attr;
    entry.Described = rec.Described;
    return entry;
}

// The entries from..to-1, only named, as the search named them.
std::vector<SearchRec> NamedRecs(const DirListing& listing, size_t from, size_t to) {
    std::vector<SearchRec> recs(to - from);
    for (size_t i = from; i < to; ++i) {
        const DirEntryRecord& entry = listing.DirEntry[i];
        SearchRec& r = recs[i - from];
        r.Name = UpperCaseText(entry.DirName.Str());
        r.HostName = entry.HostName;
        r.Size = entry.DirSize;
        r.Time = entry.DirTime;
        r.Attr = entry.DirAttr;
        r.Described = entry.Described;
    }
    return recs;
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
        if (!rec.Described || IsListed(rec)) {
            listing.DirEntry.push_back(EntryOf(rec));
            listing.DirEntry.back().HostName = rec.HostName;
        }
    listing.Described = 0;
}

// The host names move from the search's records to the entries: a
// directory of thousands does not hold them twice.
void ReadDirectoryEntries(DirListing& listing, std::string_view dir) {
    std::vector<SearchRec> found;
    FindAllByName(DosChildPath(dir, "*.*"), AttrDirectory | AttrArchive, found, listing.HostDir);
    listing.DirEntry.clear();
    listing.DirEntry.reserve(found.size());
    for (SearchRec& rec : found) {
        if (rec.Described && !IsListed(rec)) continue;
        listing.DirEntry.push_back(EntryOf(rec));
        listing.DirEntry.back().HostName = std::move(rec.HostName);
    }
    listing.Described = 0;
}

// A batch at a time: an entry looked at keeps its name (and so its place),
// and takes its size, time and attribute; one not listed leaves.
void DescribeEntriesUpTo(DirListing& listing, size_t count) {
    std::vector<DirEntryRecord>& entries = listing.DirEntry;
    for (;;) {
        const size_t to = std::min(count, entries.size());
        while (listing.Described < to && entries[listing.Described].Described) ++listing.Described;
        if (listing.Described >= to) return;
        const size_t from = listing.Described;
        std::vector<SearchRec> recs = NamedRecs(listing, from, to);
        DescribeFoundEntries(listing.HostDir, recs);
        size_t kept = from;
        for (size_t k = 0; k < recs.size(); ++k) {
            const SearchRec& r = recs[k];
            if (r.Attr == 0 || !IsListed(r)) continue;
            if (kept != from + k) entries[kept] = std::move(entries[from + k]);
            DirEntryRecord& entry = entries[kept++];
            entry.DirSize = r.Size;
            entry.DirTime = r.Time;
            entry.DirAttr = r.Attr;
            entry.Described = true;
        }
        entries.erase(entries.begin() + std::ptrdiff_t(kept), entries.begin() + std::ptrdiff_t(to));
        listing.Described = kept;
    }
}

void DescribeAllEntries(DirListing& listing) { DescribeEntriesUpTo(listing, listing.DirEntry.size()); }

int NextEntryStartingWith(const DirListing& listing, int sel, uint8_t c) {
    const int count = DirEntryCount(listing);
    for (int step = 1; step < count; ++step) {
        const int k = (sel + step) % count;
        const FixedText<12>& name = listing.DirEntry[static_cast<size_t>(k)].DirName;
        if (!name.Empty() && UpperCaseLetter(static_cast<uint8_t>(name.Chars[0])) == UpperCaseLetter(c)) return k;
    }
    return sel;
}
