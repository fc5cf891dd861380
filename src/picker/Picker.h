#pragma once
// The directory listing and the file picker: the table of entries that the
// picker and the module file chooser fill, how it is sorted, and PickFile.
#include <cstdint>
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

// Invariant: DirEntry[0 .. DirEntryCount-1] is the last listing, sorted by
// the last SortDirEntries; 0 <= DirEntryCount <= MaxListedEntries.
struct PickerState {
    DirEntryRecord DirEntry[DirEntrySlots];
    int DirEntryCount;
    uint8_t SortOrder;
};
extern PickerState Picker;

void ResetPickerState(); // every slot empty, no entries, order by name
void ClearDirEntries();  // every slot empty, no entries

bool IsDirectoryEntry(const DirEntryRecord& entry);

// Sorts DirEntry[0 .. DirEntryCount-1] by the order, then puts directories
// above files and ".." on top, keeping the order of equal entries. Returns
// the new index of the entry that was at sel.
int SortDirEntries(uint8_t order, int sel);

// The first entry to show so that entry sel stands in the middle of a window
// of shown rows, as far as the list allows.
int CentreTop(int sel, int shown);

// Makes the path the current directory, falling back to the root of its
// drive (path not found) or of the home drive (any other failure), at most
// four attempts. Returns the current directory without a trailing "\".
std::string ChangeDirectory(std::string path);
// The path with every trailing "\" removed: a root "C:\" becomes "C:".
std::string WithoutTrailingBackslashes(std::string path);

// The 37-column line of entry k: the name padded to 12, then "<DIR>" for a
// directory, else size, date, time and "a" or "p".
std::string DirEntryLine(int k);
void DrawDirEntry(int k); // writes DirEntryLine(k) at the cursor

// Lists the current directory into the table ("*.*", directories and the
// files that are neither hidden nor system), without "." and without empty
// files that have only the archive bit.
void ReadDirectoryEntries();

// Lets the user choose a file in a list of rows at (x, y), with a two-row
// directory header above it. Returns the upper-case path of the file chosen
// with Enter, or startPath after Esc (LastKey.Char 13 or 27). Writes the
// chosen directory and name into EditedGame, and sets the current directory
// back to HomeDirectory before it returns.
std::string PickFile(std::string_view startPath, int rows, int x, int y);
