#include <utility>

#include "picker/Picker.h"

namespace {
using OutOfOrderTest = bool (*)(const DirEntryRecord& before, const DirEntryRecord& after);

// Compared from the first character while the characters agree and neither
// name has reached its last one; so a name that is the start of the other
// keeps its place. Character codes alone decide: A..Z before a..z.
bool NamesOutOfOrder(const DirEntryRecord& before, const DirEntryRecord& after) {
    int la = before.DirName.Size(), lb = after.DirName.Size();
    if (la == 0 || lb == 0) return false;
    int j = 0;
    while (j < la - 1 && j < lb - 1 && before.DirName.Chars[j] == after.DirName.Chars[j])
        ++j;
    return static_cast<uint8_t>(after.DirName.Chars[j]) <
           static_cast<uint8_t>(before.DirName.Chars[j]);
}

// Largest first.
bool SizesOutOfOrder(const DirEntryRecord& before, const DirEntryRecord& after) {
    return before.DirSize < after.DirSize;
}

// Newest first.
bool TimesOutOfOrder(const DirEntryRecord& before, const DirEntryRecord& after) {
    return before.DirTime < after.DirTime;
}

bool IsParent(const DirEntryRecord& entry) {
    return entry.DirName.Str() == "..";
}

// Directories above files and ".." above everything. ".." never gives way,
// even when it is not a plain directory, so the sort always ends.
bool GroupsOutOfOrder(const DirEntryRecord& before, const DirEntryRecord& after) {
    if (IsParent(after)) return !IsParent(before);
    if (IsParent(before)) return false;
    return IsDirectoryEntry(after) && !IsDirectoryEntry(before);
}

// A stepping sort: equal entries are never swapped, so it keeps the order in
// which they were listed. Sel follows its entry.
int SteppingSort(DirListing& listing, OutOfOrderTest outOfOrder, int sel) {
    DirEntryRecord* e = listing.DirEntry;
    int i = 1;
    while (i < listing.DirEntryCount) {
        if (!outOfOrder(e[i - 1], e[i])) {
            ++i;
            continue;
        }
        std::swap(e[i - 1], e[i]);
        if (sel == i) {
            sel = i - 1;
        } else if (sel == i - 1) {
            sel = i;
        }
        i = i > 1 ? i - 1 : i + 1;
    }
    return sel;
}
} // namespace

int SortDirEntries(DirListing& listing, uint8_t order, int sel) {
    OutOfOrderTest first = order == SortBySize   ? SizesOutOfOrder
                           : order == SortByTime ? TimesOutOfOrder
                                                 : NamesOutOfOrder;
    sel = SteppingSort(listing, first, sel);
    return SteppingSort(listing, GroupsOutOfOrder, sel);
}
