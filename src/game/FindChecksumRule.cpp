#include "game/FindChecksumRule.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <string>

#include "game/ChecksumSearchSteps.h"

// What the search tries, at the store place P of S bytes:
//   kinds:  sums of bytes, of 16-bit and 32-bit words (either order), XOR of
//           bytes and of 16-bit words, the neighbour XOR, rotate-and-add and
//           add-and-rotate of width 8, 16 and 32 by every count 1..width-1,
//           CRC-32 and CRC-16 with the catalogue's common parameter sets;
//   stores: S as the kind's result is wide (a byte sum or neighbour XOR in
//           1, 2 or 4 bytes, a 16-bit sum in 2 or 4, a 32-bit sum in 4, a
//           rotating sum or CRC in its register's width), both byte orders;
//   ranges: before, first..P-1 for any first; after, P+S..last for any last
//           (counted from the end when the two files differ in size); whole,
//           the whole file with the stored bytes as 0; at least 2 bytes, and
//           whole words for the word kinds.
// Sums and XORs read every such range from prefix sums, in time linear in the
// file. Rotating kinds and CRCs are run byte by byte: "after" and "whole" in
// one run each, "before" only from 0 and from each multiple of 16 within
// 1 KiB before the store (a run per start would cost the square of the file).
// The final steps tried are none, NOT (as "all ones minus" for sums), negate
// and "0xFF minus"/"0xFFFF minus" for the wider sums; with two files, a
// starting value, "N minus" or "XOR N" is also solved on the first and
// checked on the second. A match is offered only when chance would not
// explain it, as its class of tries and its evidence say, at most
// MaxOffered of them.
namespace {
constexpr size_t MaxOffered = 6;
constexpr int64_t RunStartsWithin = 1024;
// A "sum" of one byte is a copy of it, not a checksum.
constexpr int64_t ShortestRange = 2;
constexpr int64_t RunStartStep = 16;
// Each class of tries (which ranges, which constant, which store size) may
// match by chance; a match is offered only when chance would give fewer than
// this many of them in its class.
constexpr double ChanceLimit = 1.0 / 8;
// Matches kept per class while searching; a class that finds more is noise
// or one rule seen over many equal ranges, of which the first (longest) do.
constexpr int KeptPerClass = 64;

enum Family { Before, After, Whole, FamilyCount };
enum RangeClass { Natural, Aligned, Anywhere, RangeClassCount };
enum ConstantClass { NoConstant, CommonConstant, SolvedConstant, ConstantClassCount };
constexpr int SizeClassCount = 3;
constexpr int ClassCount = int(FamilyCount) * int(RangeClassCount) * int(ConstantClassCount) * SizeClassCount;

int SizeIndex(int size) { return size == 1 ? 0 : size == 2 ? 1 : 2; }

// A final step that closes a sum into the stored value.
struct Closing {
    FinalStep Step = FinalStep::None;
    uint32_t Value = 0;
    bool AsInitial = false; // Value is the sum's starting value, no final step
    ConstantClass Class = NoConstant;
};

constexpr int MostClosings = 6;

enum KindGroup { Additive, Xoring, Crc };

// The bytes at the store place read as one size and byte order, with what
// a sum must be to match them under each closing tried without a solved
// constant.
// Invariants: Mask keeps Size bytes; Target[f][c] is the sum that
// Closings[c] turns into Stored[f]; Count[k] is how many of the closings
// are of constant class k; the bits as SecondSaveBits gives them.
struct StoreShape {
    int Size = 1;
    bool BigEndian = false;
    uint32_t Mask = 0xFF;
    uint32_t Stored[2] = {};
    int SecondBits = 0;  // any closing: the fewer of the two below, 0 when the stored values agree
    int FlippedBits = 0; // an XOR relation: the bits that differ
    int GainedBits = 0;  // an additive relation: the size of the difference
    KindGroup Group = Additive;
    bool SolvesInitial = false; // the sum's starting value may be solved
    int ClosingCount = 0;
    Closing Closings[MostClosings] = {};
    uint32_t Target[2][MostClosings] = {};
    int Count[ConstantClassCount] = {};
    // With two saves: the closings tried with a solved constant, and how the
    // stored value went from the first save to the second.
    int SolvedCount = 0;
    uint32_t StoredGained = 0, StoredFlipped = 0;
};

// A range and kind that matched the stored bytes in every file.
struct Hit {
    int Variant = 0;
    Family From = Before;
    int64_t First = 0, Last = 0; // in the first file
    int StoreSize = 1;
    bool StoreBigEndian = false;
    Closing Close;
    RangeClass Where = Natural;
    int ClassIndex = 0;
    int Bits = 0; // how many bits of stored bytes the match agrees with
};

// How the search sees a sum kind: elements of ElementWidth bytes, every
// Stride bytes, added or XORed.
struct Layout {
    int ElementWidth = 1;
    int Stride = 1;
    bool Xor = false;
};

// The state of one search.
// Invariants: FileCount is 1 or 2 and Bytes[0..FileCount) hold the files;
// Store lies inside every file; Shift is the second file's size less the
// first's (0 with one file); Tries and Kept are indexed by ClassIndex.
struct SearchState {
    std::vector<uint8_t> Bytes[2];
    int FileCount = 1;
    int64_t Store = 0;
    int64_t Shift = 0;
    std::vector<ChecksumRule> Variants;
    std::array<int64_t, ClassCount> Tries{};
    std::array<int, ClassCount> Kept{};
    std::vector<Hit> Hits;
    // The closings without a solved constant, by kind group and store size.
    std::vector<Closing> Fixed[3][SizeClassCount];
};

int64_t SizeOf(const SearchState& s, int file) { return static_cast<int64_t>(s.Bytes[file].size()); }

// The bytes must outlive the source.
ByteSource SourceOf(const std::vector<uint8_t>& bytes) {
    ByteSource source;
    source.Size = static_cast<int64_t>(bytes.size());
    source.Read = [&bytes](int64_t offset, uint8_t* into, int64_t count) {
        if (offset < 0 || offset >= static_cast<int64_t>(bytes.size())) return int64_t(0);
        const int64_t n = std::min(count, static_cast<int64_t>(bytes.size()) - offset);
        std::copy_n(bytes.begin() + offset, n, into);
        return n;
    };
    return source;
}

KindGroup GroupOf(SumKind kind) {
    switch (kind) {
    case SumKind::ByteXor:
    case SumKind::WordXor16: return Xoring;
    case SumKind::Crc16:
    case SumKind::Crc32: return Crc;
    default: return Additive;
    }
}
bool IsRunKind(SumKind kind) {
    return kind == SumKind::RotateAdd || kind == SumKind::AddRotate || kind == SumKind::Crc16 || kind == SumKind::Crc32;
}

// The simpler the kind, the earlier it is offered.
int KindRank(SumKind kind) {
    switch (kind) {
    case SumKind::ByteSum: return 0;
    case SumKind::ByteXor: return 1;
    case SumKind::WordSum16: return 2;
    case SumKind::WordSum32: return 3;
    case SumKind::WordXor16: return 4;
    case SumKind::NeighbourXor: return 5;
    case SumKind::Crc32: return 6;
    case SumKind::Crc16: return 7;
    case SumKind::RotateAdd: return 8;
    case SumKind::AddRotate: return 9;
    case SumKind::VariableSum: return 10;
    }
    return 10;
}

const char* KindWord(SumKind kind) {
    switch (kind) {
    case SumKind::ByteSum: return "sum";
    case SumKind::ByteXor: return "xor";
    case SumKind::WordSum16: return "sum16";
    case SumKind::WordSum32: return "sum32";
    case SumKind::WordXor16: return "xor16";
    case SumKind::NeighbourXor: return "pairxor";
    case SumKind::Crc32: return "crc32";
    case SumKind::Crc16: return "crc16";
    case SumKind::RotateAdd: return "rotadd";
    case SumKind::AddRotate: return "addrot";
    case SumKind::VariableSum: return "vars";
    }
    return "sum";
}

// The store sizes a kind's result plausibly takes; a rotating kind's and a
// CRC's result is exactly as wide as its register, an XOR of bytes one byte.
std::vector<int> StoreSizesOf(const ChecksumRule& v) {
    switch (v.Kind) {
    case SumKind::ByteSum:
    case SumKind::NeighbourXor: return {1, 2, 4};
    case SumKind::WordSum16: return {2, 4};
    case SumKind::WordSum32: return {4};
    case SumKind::ByteXor: return {1};
    case SumKind::WordXor16: return {2};
    case SumKind::Crc16: return {2};
    case SumKind::Crc32: return {4};
    case SumKind::RotateAdd:
    case SumKind::AddRotate: return {v.Width / 8};
    case SumKind::VariableSum: return {};
    }
    return {};
}

ChecksumRule Variant(SumKind kind, bool bigEndian = false) {
    ChecksumRule v;
    v.Kind = kind;
    v.BigEndian = bigEndian;
    return v;
}

// The CRC-16 parameter sets of the common catalogue: poly, init, reflected,
// xorout.
struct Crc16Set {
    uint32_t Poly, Init;
    bool Reflect;
    uint32_t XorOut;
};
constexpr Crc16Set Crc16Sets[] = {
    {0x1021, 0xFFFF, false, 0x0000}, // CCITT-FALSE
    {0x8005, 0x0000, true, 0x0000},  // ARC
    {0x1021, 0x0000, false, 0x0000}, // XMODEM
    {0x1021, 0x0000, true, 0x0000},  // KERMIT
    {0x8005, 0xFFFF, true, 0x0000},  // MODBUS
    {0x1021, 0xFFFF, true, 0xFFFF},
    {0x8005, 0x0000, false, 0x0000}, // BUYPASS
    {0x1021, 0xFFFF, false, 0xFFFF}, // GENIBUS
    {0x8005, 0xFFFF, true, 0xFFFF},  // USB
    {0x8005, 0x0000, true, 0xFFFF},  // MAXIM
    {0x1021, 0x1D0F, false, 0x0000}, // AUG-CCITT
    {0x1021, 0xFFFF, true, 0x0000},  // MCRF4XX
};

std::vector<ChecksumRule> AllVariants() {
    std::vector<ChecksumRule> all;
    all.push_back(Variant(SumKind::ByteSum));
    all.push_back(Variant(SumKind::ByteXor));
    for (bool big : {false, true}) {
        all.push_back(Variant(SumKind::WordSum16, big));
        all.push_back(Variant(SumKind::WordSum32, big));
        all.push_back(Variant(SumKind::WordXor16, big));
    }
    all.push_back(Variant(SumKind::NeighbourXor));
    all.push_back(Variant(SumKind::Crc32));
    for (const Crc16Set& set : Crc16Sets) {
        ChecksumRule v = Variant(SumKind::Crc16);
        v.Poly = set.Poly;
        v.Initial = set.Init;
        v.Reflect = set.Reflect;
        v.XorOut = set.XorOut;
        all.push_back(v);
    }
    for (SumKind kind : {SumKind::RotateAdd, SumKind::AddRotate})
        for (int width : {8, 16, 32})
            for (int by = 1; by < width; ++by) {
                ChecksumRule v = Variant(kind);
                v.Width = width;
                v.RotateBy = by;
                all.push_back(v);
            }
    return all;
}

// The closings tried without solving a constant. An additive sum's
// "all ones minus" is the same number as its NOT; it is offered in the form
// such games describe ("0xFF minus the sum").
std::vector<Closing> FixedClosings(KindGroup group, int size) {
    const uint32_t mask = KeptToStore(~0u, size);
    if (group == Xoring) return {{FinalStep::None, 0, false, NoConstant}, {FinalStep::Not, 0, false, CommonConstant}};
    if (group == Crc) return {{FinalStep::None, 0, false, NoConstant}, {FinalStep::Not, 0, false, CommonConstant}};
    std::vector<Closing> closings = {{FinalStep::None, 0, false, NoConstant},
                                     {FinalStep::SubtractFrom, mask, false, CommonConstant},
                                     {FinalStep::Negate, 0, false, CommonConstant}};
    for (uint32_t common : {0xFFu, 0xFFFFu})
        if (common < mask) closings.push_back({FinalStep::SubtractFrom, common, false, CommonConstant});
    return closings;
}

// The natural ranges (from the start, to the end, the whole file) are one
// class: a game uses one of them as readily as another.
inline int ClassIndexOf(Family from, RangeClass where, ConstantClass constant, int size) {
    if (where == Natural) from = Before;
    return ((int(from) * int(RangeClassCount) + int(where)) * int(ConstantClassCount) + int(constant)) * SizeClassCount +
           SizeIndex(size);
}

RangeClass WhereOf(const SearchState& s, Family from, int64_t first, int64_t last) {
    if (from == Whole) return Natural;
    if (from == Before) return first == 0 ? Natural : first % 16 == 0 ? Aligned : Anywhere;
    return last == SizeOf(s, 0) - 1 ? Natural : (last + 1) % 16 == 0 ? Aligned : Anywhere;
}

// Where a range lies, the same for every store shape tried on it.
struct Site {
    int Variant = 0;
    Family From = Before;
    int64_t First = 0, Last = 0;
    RangeClass Where = Natural;
};

void AddHit(SearchState& s, const Site& site, const StoreShape& shape, const Closing& close, int classIndex, int bits) {
    if (s.Kept[classIndex] >= KeptPerClass) return;
    ++s.Kept[classIndex];
    s.Hits.push_back({site.Variant, site.From, site.First, site.Last, shape.Size, shape.BigEndian, close, site.Where,
                      classIndex, bits});
}

bool IsCommon(uint32_t value, uint32_t mask) { return value == 0 || value == mask || value == 0xFF || value == 0xFFFF; }

// Solves a constant on the first file and checks it on the second.
void TrySolved(SearchState& s, const Site& site, const StoreShape& shape, const uint32_t sum[2]) {
    const uint32_t mask = shape.Mask;
    const int classIndex = ClassIndexOf(site.From, site.Where, SolvedConstant, shape.Size);
    const uint32_t v0 = shape.Stored[0], v1 = shape.Stored[1];
    const int bits = shape.GainedBits;
    if (shape.SolvesInitial) {
        const uint32_t initial = (v0 - sum[0]) & mask;
        if (initial != 0 && ((sum[1] + initial) & mask) == v1)
            AddHit(s, site, shape, {FinalStep::None, initial, true, SolvedConstant}, classIndex, bits);
    }
    if (shape.Group == Additive) {
        const uint32_t from = (v0 + sum[0]) & mask;
        if (!IsCommon(from, mask) && ((from - sum[1]) & mask) == v1)
            AddHit(s, site, shape, {FinalStep::SubtractFrom, from, false, SolvedConstant}, classIndex, bits);
    }
    const uint32_t with = (v0 ^ sum[0]) & mask;
    if (with != 0 && with != mask && ((sum[1] ^ with) & mask) == v1)
        AddHit(s, site, shape, {FinalStep::XorWith, with, false, SolvedConstant}, classIndex, shape.FlippedBits);
}

// How much a second save tells beyond the first: a match in it can be
// chance only in the bits where the two stored values differ. Saves a small
// change apart share the rest, and so do the sums over most ranges. The
// pattern of a change passes through XORs, rotations and sums almost
// whole, so a wrong kind that sees the same changed bytes often shows the
// same pattern: a match tells only as much as the change is large.
void SecondSaveBits(StoreShape& shape) {
    const uint32_t gained = (shape.Stored[1] - shape.Stored[0]) & shape.Mask;
    const uint32_t size = std::min(gained, (0u - gained) & shape.Mask);
    shape.FlippedBits = std::popcount(shape.Stored[0] ^ shape.Stored[1]);
    shape.GainedBits = std::bit_width(size);
    shape.SecondBits = std::min(shape.FlippedBits, shape.GainedBits);
}

// Whether any closing may match: most ranges match nothing, and this says so
// in a few compares.
inline bool MayMatch(const SearchState& s, const StoreShape& shape, const uint32_t sum[2]) {
    const uint32_t first = sum[0] & shape.Mask;
    bool matches = false;
    for (int c = 0; c < shape.ClosingCount; ++c) matches |= first == shape.Target[0][c];
    if (matches || s.FileCount == 1 || shape.SecondBits == 0) return matches;
    const uint32_t second = sum[1] & shape.Mask;
    return ((second - first) & shape.Mask) == shape.StoredGained || ((first - second) & shape.Mask) == shape.StoredGained ||
           (first ^ second) == shape.StoredFlipped;
}

// Every closing of the sums over one range against one store shape.
void TryClosings(SearchState& s, const Site& site, const StoreShape& shape, const uint32_t sum[2]) {
    const int noConstant = ClassIndexOf(site.From, site.Where, NoConstant, shape.Size);
    const uint32_t first = sum[0] & shape.Mask, second = sum[1] & shape.Mask;
    for (int c = 0; c < shape.ClosingCount; ++c)
        if (first == shape.Target[0][c] && (s.FileCount == 1 || second == shape.Target[1][c]))
            AddHit(s, site, shape, shape.Closings[c], noConstant + shape.Closings[c].Class * SizeClassCount,
                   8 * shape.Size + shape.SecondBits);
    // A constant solved on the first save leaves only the second to judge.
    if (shape.SecondBits > 0) TrySolved(s, site, shape, sum);
}

// Each closing tried counts in its class, whether it matched or not.
inline void CountTries(SearchState& s, const Site& site, const StoreShape& shape) {
    const int noConstant = ClassIndexOf(site.From, site.Where, NoConstant, shape.Size);
    s.Tries[static_cast<size_t>(noConstant)] += shape.Count[NoConstant];
    s.Tries[static_cast<size_t>(noConstant + SizeClassCount)] += shape.Count[CommonConstant];
    if (shape.SecondBits > 0) s.Tries[static_cast<size_t>(noConstant + 2 * SizeClassCount)] += shape.SolvedCount;
}

// The sum that a closing turns into the stored value.
uint32_t SumThatGives(const Closing& close, uint32_t stored, uint32_t mask) {
    switch (close.Step) {
    case FinalStep::None: return stored & mask;
    case FinalStep::Not: return ~stored & mask;
    case FinalStep::Negate: return (0u - stored) & mask;
    case FinalStep::XorWith: return (stored ^ close.Value) & mask;
    case FinalStep::SubtractFrom: return (close.Value - stored) & mask;
    }
    return stored & mask;
}

uint32_t StoredAt(const std::vector<uint8_t>& bytes, int64_t store, int size, bool bigEndian) {
    uint32_t value = 0;
    for (int k = 0; k < size; ++k) {
        const uint32_t byte = bytes[static_cast<size_t>(store + k)];
        value |= byte << (8 * (bigEndian ? size - 1 - k : k));
    }
    return value;
}

// The store shapes of one size that lie inside every file, for a kind.
std::vector<StoreShape> ShapesOf(const SearchState& s, const ChecksumRule& v, int size) {
    std::vector<StoreShape> shapes;
    for (int f = 0; f < s.FileCount; ++f)
        if (s.Store + size > SizeOf(s, f)) return shapes;
    for (bool big : {false, true}) {
        if (size == 1 && big) break;
        StoreShape shape;
        shape.Size = size;
        shape.BigEndian = big;
        shape.Mask = KeptToStore(~0u, size);
        for (int f = 0; f < s.FileCount; ++f) shape.Stored[f] = StoredAt(s.Bytes[f], s.Store, size, big);
        if (s.FileCount == 2) SecondSaveBits(shape);
        shape.Group = GroupOf(v.Kind);
        shape.SolvesInitial = shape.Group == Additive && v.Kind != SumKind::RotateAdd && v.Kind != SumKind::AddRotate;
        for (const Closing& close : s.Fixed[shape.Group][SizeIndex(size)]) {
            const int c = shape.ClosingCount++;
            shape.Closings[c] = close;
            for (int f = 0; f < s.FileCount; ++f) shape.Target[f][c] = SumThatGives(close, shape.Stored[f], shape.Mask);
            ++shape.Count[close.Class];
        }
        shape.SolvedCount = 1 + (shape.Group == Additive) + shape.SolvesInitial;
        shape.StoredGained = (shape.Stored[1] - shape.Stored[0]) & shape.Mask;
        shape.StoredFlipped = (shape.Stored[1] ^ shape.Stored[0]) & shape.Mask;
        shapes.push_back(shape);
    }
    return shapes;
}

std::vector<StoreShape> AllShapesOf(const SearchState& s, const ChecksumRule& v) {
    std::vector<StoreShape> all;
    for (int size : StoreSizesOf(v))
        for (const StoreShape& shape : ShapesOf(s, v, size)) all.push_back(shape);
    return all;
}

inline void TryShapes(SearchState& s, const Site& site, const std::vector<StoreShape>& shapes, const uint32_t sum[2]) {
    for (const StoreShape& shape : shapes) {
        CountTries(s, site, shape);
        if (MayMatch(s, shape, sum)) TryClosings(s, site, shape, sum);
    }
}

// The file with the store's bytes as 0, as a whole-file rule reads it.
std::vector<uint8_t> Zeroed(const std::vector<uint8_t>& bytes, int64_t store, int size) {
    std::vector<uint8_t> zeroed = bytes;
    std::fill_n(zeroed.begin() + store, size, 0);
    return zeroed;
}

// --- Sums and XORs, from prefix sums ---

Layout LayoutOf(const ChecksumRule& v) {
    switch (v.Kind) {
    case SumKind::ByteXor: return {1, 1, true};
    case SumKind::NeighbourXor: return {2, 1, false};
    case SumKind::WordSum16: return {2, 2, false};
    case SumKind::WordSum32: return {4, 4, false};
    case SumKind::WordXor16: return {2, 2, true};
    default: return {1, 1, false};
    }
}

uint32_t ElementAt(const ChecksumRule& v, const uint8_t* at) {
    switch (v.Kind) {
    case SumKind::NeighbourXor: return static_cast<uint32_t>(at[0] ^ at[1]);
    case SumKind::WordSum16:
    case SumKind::WordXor16: return v.BigEndian ? uint32_t(at[0]) << 8 | at[1] : uint32_t(at[1]) << 8 | at[0];
    case SumKind::WordSum32:
        return v.BigEndian ? uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | at[3]
                           : uint32_t(at[3]) << 24 | uint32_t(at[2]) << 16 | uint32_t(at[1]) << 8 | at[0];
    default: return at[0];
    }
}

// Prefix[k]: the elements at k, k-Stride, k-2*Stride ... combined, so a
// range's elements are the difference of two entries.
std::vector<uint32_t> PrefixOf(const ChecksumRule& v, const Layout& layout, const std::vector<uint8_t>& bytes) {
    const int64_t size = static_cast<int64_t>(bytes.size());
    std::vector<uint32_t> prefix(bytes.size());
    for (int64_t k = 0; k < size; ++k) {
        const uint32_t element = k + layout.ElementWidth <= size ? ElementAt(v, bytes.data() + k) : 0;
        const uint32_t earlier = k >= layout.Stride ? prefix[static_cast<size_t>(k - layout.Stride)] : 0;
        prefix[static_cast<size_t>(k)] = layout.Xor ? earlier ^ element : earlier + element;
    }
    return prefix;
}

// Whether first..last holds whole elements only (a word sum over an odd
// length is left out: the part word at its end could be read two ways).
bool Fits(const Layout& layout, int64_t first, int64_t last) {
    const int64_t length = last - first + 1;
    return length >= std::max<int64_t>(ShortestRange, layout.ElementWidth) &&
           (length - layout.ElementWidth) % layout.Stride == 0;
}

uint32_t RangeSum(const std::vector<uint32_t>& prefix, const Layout& layout, int64_t first, int64_t last) {
    const uint32_t upTo = prefix[static_cast<size_t>(last - layout.ElementWidth + 1)];
    const uint32_t below = first >= layout.Stride ? prefix[static_cast<size_t>(first - layout.Stride)] : 0;
    return layout.Xor ? upTo ^ below : upTo - below;
}

void SearchPrefixBefore(SearchState& s, int variant, const Layout& layout, const std::vector<uint32_t> prefix[2],
                        const std::vector<StoreShape>& shapes) {
    const int64_t last = s.Store - 1;
    for (int64_t first = 0; first <= last; ++first) {
        if (!Fits(layout, first, last)) continue;
        uint32_t sum[2] = {};
        for (int f = 0; f < s.FileCount; ++f) sum[f] = RangeSum(prefix[f], layout, first, last);
        TryShapes(s, {variant, Before, first, last, WhereOf(s, Before, first, last)}, shapes, sum);
    }
}

void SearchPrefixAfter(SearchState& s, int variant, const Layout& layout, const std::vector<uint32_t> prefix[2],
                       const std::vector<StoreShape>& shapes) {
    const int64_t first = s.Store + shapes.front().Size;
    for (int64_t last = SizeOf(s, 0) - 1; last >= first; --last) {
        const int64_t lastIn[2] = {last, last + s.Shift};
        uint32_t sum[2] = {};
        bool fits = true;
        for (int f = 0; f < s.FileCount && fits; ++f) {
            fits = lastIn[f] >= first && lastIn[f] < SizeOf(s, f) && Fits(layout, first, lastIn[f]);
            if (fits) sum[f] = RangeSum(prefix[f], layout, first, lastIn[f]);
        }
        if (fits) TryShapes(s, {variant, After, first, last, WhereOf(s, After, first, last)}, shapes, sum);
    }
}

// The whole file's sum with the store's bytes as 0, read as a rules file's
// rule reads it.
void SearchWholeByReading(SearchState& s, int variant, const std::vector<StoreShape>& shapes) {
    const Layout layout = LayoutOf(s.Variants[static_cast<size_t>(variant)]);
    uint32_t sum[2] = {};
    for (int f = 0; f < s.FileCount; ++f) {
        if (!Fits(layout, 0, SizeOf(s, f) - 1)) return;
        ChecksumRule probe = s.Variants[static_cast<size_t>(variant)];
        probe.Ranges = {{{false, 0}, {false, SizeOf(s, f) - 1}}};
        probe.StoredAsZero = true;
        probe.StoreAt = {false, s.Store};
        probe.StoreSize = shapes.front().Size;
        sum[f] = RuleSum(probe, SourceOf(s.Bytes[f]));
    }
    TryShapes(s, {variant, Whole, 0, SizeOf(s, 0) - 1, Natural}, shapes, sum);
}

void SearchPrefixVariant(SearchState& s, int variant) {
    const ChecksumRule& v = s.Variants[static_cast<size_t>(variant)];
    const Layout layout = LayoutOf(v);
    std::vector<uint32_t> prefix[2];
    for (int f = 0; f < s.FileCount; ++f) prefix[f] = PrefixOf(v, layout, s.Bytes[f]);
    const std::vector<StoreShape> all = AllShapesOf(s, v);
    if (s.Store > 0 && !all.empty()) SearchPrefixBefore(s, variant, layout, prefix, all);
    for (int size : StoreSizesOf(v)) {
        const std::vector<StoreShape> shapes = ShapesOf(s, v, size);
        if (shapes.empty()) continue;
        SearchPrefixAfter(s, variant, layout, prefix, shapes);
        // With the store at either end of the file, a sum or XOR of the
        // whole file with the store as 0 is the plain range beside it.
        const bool atAnEdge = s.Store == 0 || (s.Store + size == SizeOf(s, 0) && s.Shift == 0);
        if (!atAnEdge || v.Kind == SumKind::NeighbourXor) SearchWholeByReading(s, variant, shapes);
    }
}

// --- Rotating kinds and CRCs, run byte by byte ---

// Runs a kind over bytes first..last of one file, the value after each byte
// handed to `seen(offset, value)`.
template <class Step, class Finish, class Seen>
void Run(const std::vector<uint8_t>& bytes, int64_t first, int64_t last, uint32_t start, const Step& step,
         const Finish& finish, const Seen& seen) {
    uint32_t acc = start;
    for (int64_t k = first; k <= last; ++k) {
        acc = step(acc, bytes[static_cast<size_t>(k)]);
        seen(k, finish(acc));
    }
}

template <class Step, class Finish>
void SearchRunsFromZero(SearchState& s, int variant, const std::vector<StoreShape>& shapes, uint32_t start,
                        const Step& step, const Finish& finish) {
    uint32_t before[2] = {}, whole[2] = {};
    for (int f = 0; f < s.FileCount; ++f) {
        const std::vector<uint8_t> zeroed = Zeroed(s.Bytes[f], s.Store, shapes.front().Size);
        const int64_t end = SizeOf(s, f) - 1;
        Run(zeroed, 0, end, start, step, finish, [&](int64_t k, uint32_t value) {
            if (k == s.Store - 1) before[f] = value;
            if (k == end) whole[f] = value;
        });
    }
    if (s.Store >= ShortestRange) TryShapes(s, {variant, Before, 0, s.Store - 1, Natural}, shapes, before);
    TryShapes(s, {variant, Whole, 0, SizeOf(s, 0) - 1, Natural}, shapes, whole);
}

template <class Step, class Finish>
void SearchRunsBefore(SearchState& s, int variant, const std::vector<StoreShape>& shapes, uint32_t start,
                      const Step& step, const Finish& finish) {
    const int64_t last = s.Store - 1;
    const int64_t lowest = std::max<int64_t>(RunStartStep, s.Store - RunStartsWithin);
    for (int64_t first = (lowest + RunStartStep - 1) / RunStartStep * RunStartStep; first + ShortestRange - 1 <= last;
         first += RunStartStep) {
        uint32_t sum[2] = {};
        for (int f = 0; f < s.FileCount; ++f)
            Run(s.Bytes[f], first, last, start, step, finish, [&](int64_t, uint32_t value) { sum[f] = value; });
        TryShapes(s, {variant, Before, first, last, WhereOf(s, Before, first, last)}, shapes, sum);
    }
}

template <class Step, class Finish>
void SearchRunsAfter(SearchState& s, int variant, const std::vector<StoreShape>& shapes, uint32_t start,
                     const Step& step, const Finish& finish) {
    const int64_t first = s.Store + shapes.front().Size;
    std::vector<uint32_t> values[2];
    for (int f = 0; f < s.FileCount; ++f) {
        if (first >= SizeOf(s, f)) return;
        values[f].resize(static_cast<size_t>(SizeOf(s, f) - first));
        Run(s.Bytes[f], first, SizeOf(s, f) - 1, start, step, finish,
            [&](int64_t k, uint32_t value) { values[f][static_cast<size_t>(k - first)] = value; });
    }
    for (int64_t last = SizeOf(s, 0) - 1; last >= first; --last) {
        const int64_t lastIn[2] = {last, last + s.Shift};
        uint32_t sum[2] = {};
        bool inside = true;
        for (int f = 0; f < s.FileCount && inside; ++f) {
            inside = lastIn[f] >= first + ShortestRange - 1 && lastIn[f] < SizeOf(s, f);
            if (inside) sum[f] = values[f][static_cast<size_t>(lastIn[f] - first)];
        }
        if (inside) TryShapes(s, {variant, After, first, last, WhereOf(s, After, first, last)}, shapes, sum);
    }
}

template <class Step, class Finish>
void SearchRuns(SearchState& s, int variant, uint32_t start, const Step& step, const Finish& finish) {
    const ChecksumRule& v = s.Variants[static_cast<size_t>(variant)];
    const std::vector<StoreShape> shapes = ShapesOf(s, v, StoreSizesOf(v).front());
    if (shapes.empty()) return;
    SearchRunsFromZero(s, variant, shapes, start, step, finish);
    SearchRunsBefore(s, variant, shapes, start, step, finish);
    SearchRunsAfter(s, variant, shapes, start, step, finish);
}

// The rotating kinds with their width fixed, so the compiler keeps the
// rotation to a few instructions.
template <int Width>
void SearchRotating(SearchState& s, int variant, const ChecksumRule& v) {
    constexpr uint32_t mask = Width == 32 ? 0xFFFFFFFFu : (1u << Width) - 1;
    const int by = v.RotateBy;
    const auto same = [](uint32_t acc) { return acc; };
    if (v.Kind == SumKind::RotateAdd)
        SearchRuns(s, variant, v.Initial, [by](uint32_t acc, uint8_t b) { return (Rotated<Width>(acc, by) + b) & mask; }, same);
    else
        SearchRuns(s, variant, v.Initial, [by](uint32_t acc, uint8_t b) { return Rotated<Width>((acc + b) & mask, by); }, same);
}

void SearchRunVariant(SearchState& s, int variant) {
    const ChecksumRule v = s.Variants[static_cast<size_t>(variant)];
    if (v.Kind == SumKind::RotateAdd || v.Kind == SumKind::AddRotate) {
        if (v.Width == 8) SearchRotating<8>(s, variant, v);
        if (v.Width == 16) SearchRotating<16>(s, variant, v);
        if (v.Width == 32) SearchRotating<32>(s, variant, v);
        return;
    }
    const CrcTable table = MakeCrcTable(v);
    const bool reflected = v.Kind == SumKind::Crc32 || v.Reflect;
    const int width = v.Kind == SumKind::Crc32 ? 32 : 16;
    SearchRuns(s, variant, CrcStart(v), [&](uint32_t crc, uint8_t b) { return CrcStep(table, reflected, width, crc, b); },
               [&](uint32_t crc) { return CrcFinish(v, crc); });
}

// --- Choosing what to offer ---

bool LikelyByChance(const SearchState& s, const Hit& hit) {
    return static_cast<double>(s.Tries[static_cast<size_t>(hit.ClassIndex)]) * std::ldexp(1.0, -hit.Bits) >= ChanceLimit;
}

bool OfferedBefore(const SearchState& s, const Hit& a, const Hit& b) {
    if (a.Bits != b.Bits) return a.Bits > b.Bits;
    if (a.Close.Class != b.Close.Class) return a.Close.Class < b.Close.Class;
    if (a.Where != b.Where) return a.Where < b.Where;
    const int rankA = KindRank(s.Variants[static_cast<size_t>(a.Variant)].Kind);
    const int rankB = KindRank(s.Variants[static_cast<size_t>(b.Variant)].Kind);
    if (rankA != rankB) return rankA < rankB;
    if (a.Last - a.First != b.Last - b.First) return a.Last - a.First > b.Last - b.First;
    return a.Variant < b.Variant;
}

// One rule seen twice: the same kind, ranges of the same family and class
// and the same final step, differing in range (equal sums over more or fewer
// bytes) or in store size (a sum kept to fewer of its own bytes). A range
// from the file's start and one from an aligned block both stay: a block
// whose bytes before it sum to nothing matches both ways.
bool SameFinding(const Hit& a, const Hit& b) {
    return a.Variant == b.Variant && a.From == b.From && a.Where == b.Where && a.Close.Step == b.Close.Step &&
           a.Close.AsInitial == b.Close.AsInitial;
}

FilePlace PlaceOf(const SearchState& s, int64_t offset, bool fromEnd) {
    if (!fromEnd) return {false, offset};
    return {true, SizeOf(s, 0) - offset};
}

ChecksumRule RuleOf(const SearchState& s, const Hit& hit, int number) {
    ChecksumRule rule = s.Variants[static_cast<size_t>(hit.Variant)];
    rule.Name = std::string(KindWord(rule.Kind)) + "-" + std::to_string(number);
    // Files of two sizes share a range's end only when it is counted from
    // the end.
    const bool lastFromEnd = s.Shift != 0 && hit.From != Before;
    rule.Ranges = {{PlaceOf(s, hit.First, false), PlaceOf(s, hit.Last, lastFromEnd)}};
    rule.StoredAsZero = hit.From == Whole;
    rule.StoreAt = {false, s.Store};
    rule.StoreSize = hit.StoreSize;
    rule.StoreBigEndian = hit.StoreBigEndian;
    if (hit.Close.AsInitial) {
        rule.Initial = hit.Close.Value;
    } else {
        rule.Final = hit.Close.Step;
        rule.FinalValue = hit.Close.Value;
    }
    return rule;
}

// The search's fast steps and the rules' own reading agree; this makes sure
// of it for every rule offered.
bool HoldsInEvery(const SearchState& s, const ChecksumRule& rule) {
    for (int f = 0; f < s.FileCount; ++f)
        if (!CheckRule(rule, SourceOf(s.Bytes[f])).Holds) return false;
    return true;
}

std::vector<ChecksumRule> ChooseOffered(SearchState& s) {
    std::vector<Hit> likely;
    for (const Hit& hit : s.Hits)
        if (!LikelyByChance(s, hit)) likely.push_back(hit);
    std::sort(likely.begin(), likely.end(), [&](const Hit& a, const Hit& b) { return OfferedBefore(s, a, b); });
    std::vector<Hit> chosen;
    std::vector<ChecksumRule> offered;
    for (const Hit& hit : likely) {
        if (offered.size() >= MaxOffered) break;
        if (std::any_of(chosen.begin(), chosen.end(), [&](const Hit& c) { return SameFinding(c, hit); })) continue;
        ChecksumRule rule = RuleOf(s, hit, static_cast<int>(offered.size()) + 1);
        if (!HoldsInEvery(s, rule)) continue;
        chosen.push_back(hit);
        offered.push_back(std::move(rule));
    }
    return offered;
}

bool ReadWhole(const ByteSource& source, std::vector<uint8_t>& bytes) {
    if (source.Size < 0 || !source.Read) return false;
    bytes.resize(static_cast<size_t>(source.Size));
    for (int64_t done = 0; done < source.Size;) {
        const int64_t got = source.Read(done, bytes.data() + done, std::min<int64_t>(source.Size - done, 1 << 20));
        if (got <= 0) return false;
        done += got;
    }
    return true;
}
} // namespace

std::vector<ChecksumRule> FindChecksumRules(const ByteSource& first, const ByteSource* second, int64_t storeOffset,
                                            const SearchGoOn& goOn) {
    if (first.Size > LargestSearchedFile || (second && second->Size > LargestSearchedFile)) return {};
    SearchState s;
    s.FileCount = second ? 2 : 1;
    s.Store = storeOffset;
    if (!ReadWhole(first, s.Bytes[0]) || (second && !ReadWhole(*second, s.Bytes[1]))) return {};
    for (int f = 0; f < s.FileCount; ++f)
        if (storeOffset < 0 || storeOffset >= SizeOf(s, f)) return {};
    s.Shift = second ? SizeOf(s, 1) - SizeOf(s, 0) : 0;
    for (KindGroup group : {Additive, Xoring, Crc})
        for (int size : {1, 2, 4}) s.Fixed[group][SizeIndex(size)] = FixedClosings(group, size);
    s.Variants = AllVariants();
    const int64_t total = static_cast<int64_t>(s.Variants.size());
    for (int variant = 0; variant < total; ++variant) {
        if (goOn && !goOn(variant, total)) break;
        if (IsRunKind(s.Variants[static_cast<size_t>(variant)].Kind))
            SearchRunVariant(s, variant);
        else
            SearchPrefixVariant(s, variant);
    }
    return ChooseOffered(s);
}
