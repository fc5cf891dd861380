#pragma once
// The change scan as its rule reads, one offset at a time, with every value
// read through the module's own value text: the reference that V's block
// scan is compared with.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "game/ValueChangesState.h"
#include "game/ValueCodec.h"

// Rules as the dialog makes them.
inline ChangeRule MakeRule(int type, uint8_t kind, int64_t amount = 0) {
    ChangeRule r;
    r.Type = static_cast<int8_t>(type);
    r.Kind = kind;
    r.Amount = amount;
    return r;
}
// From x to y; nothing for a side means any value.
inline ChangeRule MakeFromTo(int type, std::optional<int64_t> before, std::optional<int64_t> after) {
    ChangeRule r = MakeRule(type, ChangeFromTo);
    r.AnyBefore = !before;
    r.AnyAfter = !after;
    r.Before = before.value_or(0);
    r.After = after.value_or(0);
    return r;
}

// An unsigned 8-byte value beyond the largest signed one reads as that
// largest, as V reads it; strtoll stops there too.
inline int64_t ReferenceValue(int type, const uint8_t* bytes) {
    return std::strtoll(NumberValueText(type, bytes).c_str(), nullptr, 10);
}

inline bool ReferenceRuleHolds(const ChangeRule& r, int64_t before, int64_t after) {
    switch (r.Kind) {
    case ChangeFromTo: return (r.AnyBefore || before == r.Before) && (r.AnyAfter || after == r.After);
    case ChangeWentUp: return after > before;
    case ChangeWentDown: return after < before;
    // The difference taken without the overflow of 8-byte numbers.
    case ChangeUpBy: return after > before && uint64_t(after) - uint64_t(before) == uint64_t(r.Amount);
    case ChangeDownBy: return after < before && uint64_t(before) - uint64_t(after) == uint64_t(r.Amount);
    case ChangeChanged: return after != before;
    default: return after == before;
    }
}

// Every offset whose value lies wholly inside both files and changed from
// the second file (before) to the saved game file (after) by the rule.
inline std::vector<int32_t> ReferencePlaces(const std::vector<uint8_t>& after, const std::vector<uint8_t>& before,
                                            const ChangeRule& rule) {
    const size_t size = static_cast<size_t>(TypeSize(rule.Type));
    const size_t both = std::min(after.size(), before.size());
    std::vector<int32_t> places;
    for (size_t p = 0; p + size <= both; ++p)
        if (ReferenceRuleHolds(rule, ReferenceValue(rule.Type, &before[p]), ReferenceValue(rule.Type, &after[p])))
            places.push_back(static_cast<int32_t>(p));
    return places;
}
