// The order of a listing. Sizes and times are plain keys, sorted stably.
// Names are compared only as far as the shorter name goes, so a name that
// begins another counts as its equal and the two keep their listed order;
// that likeness is not transitive ("A" is like "AB" and "AC", which are not
// alike), so no comparison sort can give the order. The names are instead
// put in as an insertion sort would put them, each in turn after the last
// entry before which it may not stand, with a balanced tree over the list
// finding that entry in logarithmic time.
#include <algorithm>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

#include "picker/Picker.h"

namespace {
// A name as a number that orders names by their character codes from the
// first, a name before every longer name it begins: its 12 bytes, the first
// the most significant, zero bytes after its end.
struct NameKey {
    uint64_t High; // characters 0 to 7
    uint32_t Low;  // characters 8 to 11
};

bool operator<=(NameKey a, NameKey b) { return a.High != b.High ? a.High < b.High : a.Low <= b.Low; }

NameKey Smaller(NameKey a, NameKey b) { return a <= b ? a : b; }

NameKey KeyOfName(const FixedText<12>& name) {
    NameKey key{0, 0};
    for (int i = 0; i < 12; ++i) {
        const uint64_t c = i < name.Size() ? static_cast<uint8_t>(name.Chars[i]) : 0u;
        if (i < 8)
            key.High |= c << (8 * (7 - i));
        else
            key.Low |= static_cast<uint32_t>(c << (8 * (11 - i)));
    }
    return key;
}

// The greatest key of any name that the name begins: the name may not go
// before an entry whose key is at most this, for that entry's name is
// smaller at the first character where they differ, or begins the name, or
// is begun by it.
NameKey LastKeyBegunBy(const FixedText<12>& name) {
    NameKey key = KeyOfName(name);
    for (int i = name.Size(); i < 12; ++i) {
        if (i < 8)
            key.High |= uint64_t{0xFF} << (8 * (7 - i));
        else
            key.Low |= uint32_t{0xFF} << (8 * (11 - i));
    }
    return key;
}

// A treap over the list as built so far, one node for each entry placed:
// its in-order walk is the list, and each node knows the smallest key below
// it, so the last entry with a key of at most some bound is found by going
// down one path. Priorities come from the entry's index alone, so the shape,
// though random, is the same in every run.
constexpr int NoNode = -1;

struct NameTree {
    std::vector<NameKey> Key, Smallest;
    std::vector<int> Left, Right;
    std::vector<uint64_t> Priority;
};

uint64_t PriorityOf(size_t index) {
    uint64_t z = index * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void UpdateSmallest(NameTree& t, int node) {
    const size_t n = static_cast<size_t>(node);
    NameKey smallest = t.Key[n];
    if (t.Left[n] != NoNode) smallest = Smaller(smallest, t.Smallest[static_cast<size_t>(t.Left[n])]);
    if (t.Right[n] != NoNode) smallest = Smaller(smallest, t.Smallest[static_cast<size_t>(t.Right[n])]);
    t.Smallest[n] = smallest;
}

// Splits the list after its last entry whose key is at most the bound.
std::pair<int, int> SplitAfterLastAtMost(NameTree& t, int node, NameKey bound) {
    if (node == NoNode) return {NoNode, NoNode};
    const size_t n = static_cast<size_t>(node);
    const int right = t.Right[n];
    if (right != NoNode && t.Smallest[static_cast<size_t>(right)] <= bound) {
        auto [before, after] = SplitAfterLastAtMost(t, right, bound);
        t.Right[n] = before;
        UpdateSmallest(t, node);
        return {node, after};
    }
    if (t.Key[n] <= bound) {
        t.Right[n] = NoNode;
        UpdateSmallest(t, node);
        return {node, right};
    }
    auto [before, after] = SplitAfterLastAtMost(t, t.Left[n], bound);
    t.Left[n] = after;
    UpdateSmallest(t, node);
    return {before, node};
}

int Join(NameTree& t, int first, int second) {
    if (first == NoNode) return second;
    if (second == NoNode) return first;
    const size_t f = static_cast<size_t>(first), s = static_cast<size_t>(second);
    if (t.Priority[f] > t.Priority[s]) {
        t.Right[f] = Join(t, t.Right[f], second);
        UpdateSmallest(t, first);
        return first;
    }
    t.Left[s] = Join(t, first, t.Left[s]);
    UpdateSmallest(t, second);
    return second;
}

void WalkInOrder(const NameTree& t, int node, std::vector<int>& order) {
    while (node != NoNode) {
        const size_t n = static_cast<size_t>(node);
        WalkInOrder(t, t.Left[n], order);
        order.push_back(node);
        node = t.Right[n];
    }
}

std::vector<int> OrderByName(const std::vector<DirEntryRecord>& entries) {
    const size_t count = entries.size();
    NameTree t{std::vector<NameKey>(count), std::vector<NameKey>(count), std::vector<int>(count, NoNode),
               std::vector<int>(count, NoNode), std::vector<uint64_t>(count)};
    int root = NoNode;
    for (size_t i = 0; i < count; ++i) {
        t.Key[i] = t.Smallest[i] = KeyOfName(entries[i].DirName);
        t.Priority[i] = PriorityOf(i);
        auto [before, after] = SplitAfterLastAtMost(t, root, LastKeyBegunBy(entries[i].DirName));
        root = Join(t, Join(t, before, static_cast<int>(i)), after);
    }
    std::vector<int> order;
    order.reserve(count);
    WalkInOrder(t, root, order);
    return order;
}

bool IsParent(const DirEntryRecord& entry) {
    return entry.DirName.Str() == "..";
}

// ".." above everything, even when it is not a plain directory; then
// directories; then files.
int GroupOf(const DirEntryRecord& entry) {
    if (IsParent(entry)) return 0;
    return IsDirectoryEntry(entry) ? 1 : 2;
}

// The entries in the order, then stably by group. Sizes and times: the
// largest and the newest first, compared signed.
std::vector<int> SortedOrder(const std::vector<DirEntryRecord>& e, uint8_t order) {
    std::vector<int> sorted;
    if (order == SortBySize || order == SortByTime) {
        sorted.resize(e.size());
        std::iota(sorted.begin(), sorted.end(), 0);
        const bool bySize = order == SortBySize;
        std::stable_sort(sorted.begin(), sorted.end(), [&](int a, int b) {
            const DirEntryRecord &x = e[static_cast<size_t>(a)], &y = e[static_cast<size_t>(b)];
            return bySize ? x.DirSize > y.DirSize : x.DirTime > y.DirTime;
        });
    } else {
        sorted = OrderByName(e);
    }
    std::vector<int> group(e.size());
    for (size_t i = 0; i < e.size(); ++i) group[i] = GroupOf(e[i]);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](int a, int b) { return group[static_cast<size_t>(a)] < group[static_cast<size_t>(b)]; });
    return sorted;
}
} // namespace

int SortDirEntries(DirListing& listing, uint8_t order, int sel) {
    const std::vector<int> sorted = SortedOrder(listing.DirEntry, order);
    std::vector<DirEntryRecord> entries;
    entries.reserve(sorted.size());
    int newSel = sel;
    for (int from : sorted) {
        if (from == sel) newSel = static_cast<int>(entries.size());
        entries.push_back(std::move(listing.DirEntry[static_cast<size_t>(from)]));
    }
    listing.DirEntry = std::move(entries);
    listing.Described = 0; // the entries described may stand anywhere now
    return newSel;
}
