#pragma once
// The directory listing and the file picker: the table of entries that the
// picker and the module file chooser fill, how it is sorted, and PickFile.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fs/FileSystem.h"
#include "fs/FixedText.h"

// One entry of a listing. DirName is upper case for a directory and lower
// case for a file; HostName is the host's own name behind it, which may hold
// any bytes. Only an entry whose DirAttr is exactly 10h counts as a
// directory.
struct DirEntryRecord {
    FixedText<12> DirName;
    int32_t DirSize;
    int32_t DirTime; // packed DOS date (high word) and time (low word)
    uint8_t DirAttr;
    std::string HostName;
    // False while the entry is only named (ReadDirectoryEntries): DirSize
    // and DirTime are 0, and it may turn out to be one that is not listed.
    bool Described = true;
};

// One listing: every entry of a directory, however many, in list order.
// Invariant: the first Described entries are described and listed; HostDir
// is the directory read, where the entries are looked at.
struct DirListing {
    DirListing() = default;
    explicit DirListing(std::vector<DirEntryRecord> entries) : DirEntry(std::move(entries)) {}
    std::vector<DirEntryRecord> DirEntry;
    size_t Described = 0;
    std::string HostDir;
};
// The entries, counting those only named as yet.
int DirEntryCount(const DirListing& listing);
// Looks at the entries up to the first count (all when fewer), taking out
// those not listed; afterwards the first count entries, or all, are
// described and listed.
void DescribeEntriesUpTo(DirListing& listing, size_t count);
void DescribeAllEntries(DirListing& listing);

enum SortOrderCode : uint8_t { SortByName = 0, SortBySize = 1, SortByTime = 2 };

bool IsDirectoryEntry(const DirEntryRecord& entry);

// Sorts the entries by the order, then puts directories above files and
// ".." on top, keeping the order of equal entries; names of which one begins
// the other count as equal. Returns the new index of the entry that was at
// sel. Sizes and times are those of described entries: the caller describes
// them all first.
int SortDirEntries(DirListing& listing, uint8_t order, int sel);

// The entry after sel, going round to the first, whose name begins with the
// character in either case; sel when no other entry does.
int NextEntryStartingWith(const DirListing& listing, int sel, uint8_t c);

// The directory the picker goes to for a path: the path's own, or else the
// root of its drive (path not found) or of the home drive (any other
// failure), at most four attempts. Returns its full path without a trailing
// "\", as the current directory would show it; the current directory itself
// stays where it is.
std::string ChangeDirectory(std::string path);
// The path with every trailing "\" removed: a root "C:\" becomes "C:".
std::string WithoutTrailingBackslashes(std::string path);

// The 37-column line of an entry: the name padded to 12, then "<DIR>" for a
// directory, else size, date, time and "a" or "p".
std::string DirEntryLine(const DirEntryRecord& entry);

// A directory read once, for the picker's first listing and for what its
// caller wants to know of it first (the split screen's proposal). Dir is the
// directory as ChangeDirectory gives it; Found holds what the search for
// "*.*" with directories gave, in its order; Error is its DOS error code.
struct DirectoryRead {
    std::string Dir;
    int Error = DosOk;
    std::vector<SearchRec> Found;
};
// Reads the directory, without the fallbacks of ChangeDirectory: a
// directory that cannot be entered gives its error and nothing found.
DirectoryRead ReadPickerDirectory(std::string_view dir);

// Lists a directory, given by its full path ("*.*", directories and the
// files that are neither hidden nor system), without "." and without empty
// files that have only the archive bit. The entries are only named, from
// the directory's names and the kinds it gives for them: each is looked at
// (and an empty file then taken out) when DescribeEntriesUpTo reaches it.
void ReadDirectoryEntries(DirListing& listing, std::string_view dir);
// The same listing from a directory already read.
void StoreDirectoryEntries(DirListing& listing, const std::vector<SearchRec>& found);

// Where the picker shows the highlighted entry's host name: a row of Width
// columns from (X, Y), on black.
struct HostNameRow {
    int X, Y, Width;
};
// A host name as a row of the screen shows it, at most width characters:
// UTF-8 letters as their PC character where it has one, control bytes as
// blanks; a longer name keeps its beginning and its end with a mark between.
std::string ShownHostName(std::string_view hostName, int width);

// Lets the user choose a file in a list of rows at (x, y), with a two-row
// directory header above it and the highlighted entry's host name on the
// name row; the entry named by the start path is selected at first. When the
// caller has read the start directory already, the first listing is taken
// from that read. Returns the upper-case path of the file chosen with Enter,
// or nothing after Esc.
std::optional<std::string> PickFile(std::string_view startPath, int rows, int x, int y,
                                    HostNameRow nameRow, const DirectoryRead* startRead = nullptr);
