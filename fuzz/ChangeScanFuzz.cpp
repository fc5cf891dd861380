// V's change scan against the byte-at-a-time reference: the places of a
// rule found block by block (blocks of fuzzed sizes, each reading the bytes
// of its last value past its end), the first place after a cursor, a
// search that stops there, and a narrowing of the places by a second rule.
//
// Input: a type, two changes and their values, a cursor, block sizes, then
// the second file (before) and the saved game file (after), whose lengths
// may differ.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "../tests/support/ChangeReference.h"
#include "tools/ChangeRule.h"

namespace {
void Check(bool ok) {
    if (!ok) std::abort();
}

struct Reader {
    const uint8_t* Data;
    size_t Size;
    size_t At = 0;
    uint8_t Byte() { return At < Size ? Data[At++] : 0; }
    int64_t Number() {
        uint32_t n = 0;
        for (int k = 0; k < 4; ++k) n = n << 8 | Byte();
        return static_cast<int32_t>(n);
    }
};

// A rule the dialog could make: values in the type's range, n from 1 to
// the width of that range.
ChangeRule ReadRule(Reader& in, int type) {
    ChangeRule rule;
    rule.Type = static_cast<int8_t>(type);
    rule.Kind = static_cast<uint8_t>(in.Byte() % 7);
    const uint8_t any = in.Byte();
    rule.AnyBefore = any & 1;
    rule.AnyAfter = any & 2;
    const ReadRange range = ReadRangeOf(type);
    rule.Before = std::clamp(in.Number(), range.Low, range.High);
    rule.After = std::clamp(in.Number(), range.Low, range.High);
    rule.Amount = 1 + std::abs(in.Number() % (range.High - range.Low));
    return rule;
}

// The scan's walk over the offsets, a block of the next size at a time.
template <typename Collect>
void WalkBlocks(const std::vector<uint8_t>& blockSizes, int64_t end, Collect collect) {
    int64_t position = 0;
    for (size_t b = 0; position < end; ++b) {
        const int64_t wanted = std::min<int64_t>(1 + blockSizes[b % blockSizes.size()], end - position);
        const int64_t used = collect(position, wanted);
        if (used < wanted) return;
        position += used;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader in{data, size};
    const int type = SignedLong + in.Byte() % 5;
    const ChangeRule rule = ReadRule(in, type);
    const ChangeRule narrower = ReadRule(in, type);
    const int64_t cursor = in.Byte() - 1;
    std::vector<uint8_t> blockSizes(1 + in.Byte() % 4);
    for (uint8_t& b : blockSizes) b = in.Byte();
    const size_t rest = in.Size - std::min(in.At, in.Size);
    const size_t beforeLength = std::min<size_t>(in.Byte(), rest / 2);
    std::vector<uint8_t> before(data + in.At, data + std::min(in.Size, in.At + beforeLength));
    std::vector<uint8_t> after(data + std::min(in.Size, in.At + beforeLength), data + in.Size);

    const int64_t valueSize = TypeSize(type);
    const int64_t end = int64_t(std::min(after.size(), before.size())) - valueSize + 1;
    const std::vector<int32_t> want = ReferencePlaces(after, before, rule);

    std::vector<int32_t> places;
    PlaceCollector all;
    all.Places = &places;
    all.Cursor = cursor;
    WalkBlocks(blockSizes, end, [&](int64_t position, int64_t wanted) {
        return CollectPlaces(rule, after.data() + position, before.data() + position, wanted, position, all);
    });
    Check(places == want);
    Check(all.Count == int64_t(want.size()));
    const auto next = std::upper_bound(want.begin(), want.end(), cursor);
    Check(all.FirstAfter == (next == want.end() ? std::nullopt : std::optional<int64_t>(*next)));

    PlaceCollector first;
    first.Cursor = cursor;
    first.StopAtFirstAfter = true;
    int64_t stoppedAt = -1;
    WalkBlocks(blockSizes, end, [&](int64_t position, int64_t wanted) {
        const int64_t used =
            CollectPlaces(rule, after.data() + position, before.data() + position, wanted, position, first);
        if (!first.FirstAfter) return used;
        stoppedAt = position + used;
        return int64_t(-1); // the scan ends at the place found
    });
    Check(first.FirstAfter == all.FirstAfter);
    Check(!first.FirstAfter || stoppedAt == *first.FirstAfter + 1);

    std::vector<int32_t> narrowed, wantNarrowed;
    PlaceCollector kept;
    kept.Places = &narrowed;
    for (int32_t p : places)
        if (RuleHoldsAt(narrower, &after[size_t(p)], &before[size_t(p)])) TakePlace(kept, p);
    const std::vector<int32_t> second = ReferencePlaces(after, before, narrower);
    std::set_intersection(want.begin(), want.end(), second.begin(), second.end(), std::back_inserter(wantNarrowed));
    Check(narrowed == wantNarrowed);
    return 0;
}
