#pragma once
// The directory listing and the file picker: the table of entries that the
// picker and the module file chooser fill, how it is sorted, and PickFile.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fs/FixedText.h"

// One entry of a listing. DirName is upper case for a directory and lower
// case for a file. Only an entry whose DirAttr is exactly 10h counts as a
// directory.
struct DirEntryRecord {
    FixedText<12> DirName;
    int32_t DirSize;
    int32_t DirTime; // packed DOS date (high word) and time (low word)
    uint8_t DirAttr;
};

constexpr int DirEntrySlots = 256;
constexpr int MaxListedEntries = 255; // a listing fills at most this many slots

enum SortOrderCode : uint8_t { SortByName = 0, SortBySize = 1, SortByTime = 2 };

// One listing. Invariant: 0 <= DirEntryCount <= MaxListedEntries; the slots
// from DirEntryCount on are empty.
struct DirListing {
    DirEntryRecord DirEntry[DirEntrySlots]{};
    int DirEntryCount = 0;
};

bool IsDirectoryEntry(const DirEntryRecord& entry);

// Sorts DirEntry[0 .. DirEntryCount-1] by the order, then puts directories
// above files and ".." on top, keeping the order of equal entries. Returns
// the new index of the entry that was at sel.
int SortDirEntries(DirListing& listing, uint8_t order, int sel);

// Makes the path the current directory, falling back to the root of its
// drive (path not found) or of the home drive (any other failure), at most
// four attempts. Returns the current directory without a trailing "\".
std::string ChangeDirectory(std::string path);
// The path with every trailing "\" removed: a root "C:\" becomes "C:".
std::string WithoutTrailingBackslashes(std::string path);

// The 37-column line of an entry: the name padded to 12, then "<DIR>" for a
// directory, else size, date, time and "a" or "p".
std::string DirEntryLine(const DirEntryRecord& entry);

// Lists the current directory ("*.*", directories and the files that are
// neither hidden nor system), without "." and without empty files that have
// only the archive bit.
void ReadDirectoryEntries(DirListing& listing);

// Lets the user choose a file in a list of rows at (x, y), with a two-row
// directory header above it; the entry named by the start path is selected
// at first. Returns the upper-case path of the file chosen with Enter, or
// nothing after Esc. Sets the current directory back to the start-up
// directory before it returns.
std::optional<std::string> PickFile(std::string_view startPath, int rows, int x, int y);
