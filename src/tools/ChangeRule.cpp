// The rules of V over bytes: how each numeric type reads, where a rule holds
// in two blocks, and how a rule is named on the screen.
#include "tools/ChangeRule.h"

#include <algorithm>
#include <cstring>

#include "game/ValueCodec.h"
#include "tools/CompareFiles.h"

namespace {
template <int Type>
int64_t Read(const uint8_t* b) {
    if constexpr (Type == SignedByte) return int8_t(b[0]);
    else if constexpr (Type == UnsignedByte) return b[0];
    else if constexpr (Type == SignedWord) return int16_t(uint16_t(b[0] | b[1] << 8));
    else if constexpr (Type == UnsignedWord) return uint16_t(b[0] | b[1] << 8);
    else return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}

// Offsets tested one after the other once the skip has found where a place
// may be: few enough that a skip after them wastes little, many enough that
// the skip's own cost is spread thin when places lie close together.
constexpr int64_t OffsetsPerRun = 64;

// Offsets that cannot be places are passed over a run at a time: where the
// rule needs a change, those whose bytes are all equal in both files (at the
// speed of Compare); where it names one side's value, those whose first byte
// is not that value's first byte.
struct PlaceSkip {
    enum Mode { None, Difference, BeforeByte, AfterByte } How = None;
    const uint8_t* After;
    const uint8_t* Before;
    int64_t Count;
    int Size;
    uint8_t Byte = 0;

    // The first offset from i on that may be a place, or Count.
    int64_t Next(int64_t i) const {
        switch (How) {
        case None: return i;
        case Difference: {
            const int64_t bytesEnd = Count + Size - 1;
            const int64_t d = i + FirstDifference(After + i, Before + i, bytesEnd - i);
            return d >= bytesEnd ? Count : std::max(i, d - Size + 1);
        }
        case BeforeByte: return FindByte(Before, i);
        case AfterByte: return FindByte(After, i);
        }
        return i;
    }
    int64_t FindByte(const uint8_t* block, int64_t i) const {
        const void* p = std::memchr(block + i, Byte, static_cast<size_t>(Count - i));
        return p ? static_cast<const uint8_t*>(p) - block : Count;
    }
};

PlaceSkip SkipFor(const ChangeRule& rule, const uint8_t* after, const uint8_t* before, int64_t count) {
    PlaceSkip skip{PlaceSkip::None, after, before, count, TypeSize(rule.Type)};
    const bool fromTo = rule.Kind == ChangeFromTo;
    if (rule.Kind == ChangeUnchanged || (fromTo && rule.AnyBefore && rule.AnyAfter)) return skip;
    if (fromTo && (rule.AnyBefore || rule.AnyAfter || rule.Before == rule.After)) {
        skip.How = rule.AnyBefore ? PlaceSkip::AfterByte : PlaceSkip::BeforeByte;
        skip.Byte = static_cast<uint8_t>(rule.AnyBefore ? rule.After : rule.Before);
        return skip;
    }
    skip.How = PlaceSkip::Difference;
    return skip;
}

template <int Type, typename Holds>
int64_t CollectTyped(Holds holds, const PlaceSkip& skip, int64_t base, PlaceCollector& out) {
    const uint8_t* after = skip.After;
    const uint8_t* before = skip.Before;
    int64_t i = 0;
    while (i < skip.Count) {
        i = skip.Next(i);
        const int64_t runEnd = std::min(skip.Count, i + OffsetsPerRun);
        for (; i < runEnd; ++i)
            if (holds(Read<Type>(before + i), Read<Type>(after + i)) && TakePlace(out, base + i)) return i + 1;
    }
    return skip.Count;
}

// Each rule's test is made for each type apart, so that the loop over the
// offsets reads and compares numbers of one width and nothing else.
template <int Type>
int64_t CollectOfType(const ChangeRule& rule, const PlaceSkip& skip, int64_t base, PlaceCollector& out) {
    const int64_t x = rule.Before, y = rule.After, n = rule.Amount;
    switch (rule.Kind) {
    case ChangeFromTo:
        if (rule.AnyBefore && rule.AnyAfter)
            return CollectTyped<Type>([](int64_t, int64_t) { return true; }, skip, base, out);
        if (rule.AnyBefore) return CollectTyped<Type>([y](int64_t, int64_t a) { return a == y; }, skip, base, out);
        if (rule.AnyAfter) return CollectTyped<Type>([x](int64_t b, int64_t) { return b == x; }, skip, base, out);
        return CollectTyped<Type>([x, y](int64_t b, int64_t a) { return b == x && a == y; }, skip, base, out);
    case ChangeWentUp: return CollectTyped<Type>([](int64_t b, int64_t a) { return a > b; }, skip, base, out);
    case ChangeWentDown: return CollectTyped<Type>([](int64_t b, int64_t a) { return a < b; }, skip, base, out);
    case ChangeUpBy: return CollectTyped<Type>([n](int64_t b, int64_t a) { return a - b == n; }, skip, base, out);
    case ChangeDownBy: return CollectTyped<Type>([n](int64_t b, int64_t a) { return b - a == n; }, skip, base, out);
    case ChangeChanged: return CollectTyped<Type>([](int64_t b, int64_t a) { return a != b; }, skip, base, out);
    default: return CollectTyped<Type>([](int64_t b, int64_t a) { return a == b; }, skip, base, out);
    }
}

std::string PlaceCountText(int64_t count) { return std::to_string(count) + (count == 1 ? " place" : " places"); }
} // namespace

ReadRange ReadRangeOf(int type) {
    switch (type) {
    case SignedLong: return {INT32_MIN, INT32_MAX};
    case UnsignedWord: return {0, UINT16_MAX};
    case SignedWord: return {INT16_MIN, INT16_MAX};
    case UnsignedByte: return {0, UINT8_MAX};
    default: return {INT8_MIN, INT8_MAX};
    }
}

int64_t ReadNumber(int type, const uint8_t* bytes) {
    switch (type) {
    case SignedLong: return Read<SignedLong>(bytes);
    case UnsignedWord: return Read<UnsignedWord>(bytes);
    case SignedWord: return Read<SignedWord>(bytes);
    case UnsignedByte: return Read<UnsignedByte>(bytes);
    default: return Read<SignedByte>(bytes);
    }
}

bool RuleHolds(const ChangeRule& rule, int64_t before, int64_t after) {
    switch (rule.Kind) {
    case ChangeFromTo: return (rule.AnyBefore || before == rule.Before) && (rule.AnyAfter || after == rule.After);
    case ChangeWentUp: return after > before;
    case ChangeWentDown: return after < before;
    case ChangeUpBy: return after - before == rule.Amount;
    case ChangeDownBy: return before - after == rule.Amount;
    case ChangeChanged: return after != before;
    default: return after == before;
    }
}

bool RuleHoldsAt(const ChangeRule& rule, const uint8_t* after, const uint8_t* before) {
    return RuleHolds(rule, ReadNumber(rule.Type, before), ReadNumber(rule.Type, after));
}

bool TakePlace(PlaceCollector& out, int64_t place) {
    ++out.Count;
    if (out.Places && static_cast<int64_t>(out.Places->size()) < MaxKeptPlaces)
        out.Places->push_back(static_cast<int32_t>(place));
    if (place <= out.Cursor || out.FirstAfter) return false;
    out.FirstAfter = place;
    return out.StopAtFirstAfter;
}

int64_t CollectPlaces(const ChangeRule& rule, const uint8_t* after, const uint8_t* before, int64_t count,
                      int64_t base, PlaceCollector& out) {
    if (count <= 0) return 0;
    const PlaceSkip skip = SkipFor(rule, after, before, count);
    switch (rule.Type) {
    case SignedLong: return CollectOfType<SignedLong>(rule, skip, base, out);
    case UnsignedWord: return CollectOfType<UnsignedWord>(rule, skip, base, out);
    case SignedWord: return CollectOfType<SignedWord>(rule, skip, base, out);
    case UnsignedByte: return CollectOfType<UnsignedByte>(rule, skip, base, out);
    default: return CollectOfType<SignedByte>(rule, skip, base, out);
    }
}

std::string_view TypeName(int type) {
    switch (type) {
    case SignedLong: return "signed long";
    case UnsignedWord: return "unsigned word";
    case SignedWord: return "signed word";
    case UnsignedByte: return "unsigned byte";
    default: return "signed byte";
    }
}

std::string RuleText(const ChangeRule& rule) {
    const std::string n = std::to_string(rule.Amount);
    switch (rule.Kind) {
    case ChangeFromTo:
        return (rule.AnyBefore ? "any" : std::to_string(rule.Before)) + " \x1A " +
               (rule.AnyAfter ? "any" : std::to_string(rule.After));
    case ChangeWentUp: return "went up";
    case ChangeWentDown: return "went down";
    case ChangeUpBy: return "went up by " + n;
    case ChangeDownBy: return "went down by " + n;
    case ChangeChanged: return "changed";
    default: return "unchanged";
    }
}

std::string ValueChangesStatus(const ValueChangesRecord& record) {
    return std::string(TypeName(record.Rule.Type)) + " " + RuleText(record.Rule) + ": " +
           PlaceCountText(record.PlaceCount);
}
