// The rules of V over bytes: how each numeric type reads, where a rule holds
// in two blocks, and how a rule is named on the screen.
#include "tools/ChangeRule.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>

#include "game/ValueCodec.h"
#include "tools/CompareFiles.h"

namespace {
// How a further integer type lies in its bytes, known when the code is.
struct IntegerShape {
    enum FormCode { Plain, Bcd, LowNibbleOf, HighNibbleOf, BitOf } Form = Plain;
    int Size = 1;
    bool BigEndian = false;
    bool Signed = false;
    int Bit = 0;
};
constexpr IntegerShape ShapeOf(int type) {
    switch (type) {
    case UnsignedLong: return {IntegerShape::Plain, 4, false, false, 0};
    case Signed24: return {IntegerShape::Plain, 3, false, true, 0};
    case Unsigned24: return {IntegerShape::Plain, 3, false, false, 0};
    case Signed64: return {IntegerShape::Plain, 8, false, true, 0};
    case Unsigned64: return {IntegerShape::Plain, 8, false, false, 0};
    case SignedWordBe: return {IntegerShape::Plain, 2, true, true, 0};
    case UnsignedWordBe: return {IntegerShape::Plain, 2, true, false, 0};
    case SignedLongBe: return {IntegerShape::Plain, 4, true, true, 0};
    case UnsignedLongBe: return {IntegerShape::Plain, 4, true, false, 0};
    case Bcd8: return {IntegerShape::Bcd, 1, true, false, 0};
    case Bcd16: return {IntegerShape::Bcd, 2, true, false, 0};
    case Bcd32: return {IntegerShape::Bcd, 4, true, false, 0};
    case LowNibble: return {IntegerShape::LowNibbleOf, 1, false, false, 0};
    case HighNibble: return {IntegerShape::HighNibbleOf, 1, false, false, 0};
    default: return {IntegerShape::BitOf, 1, false, false, Bit0 - type};
    }
}

// An unsigned 8-byte value beyond the largest signed one reads as that
// largest: the rules' numbers are signed 64-bit.
template <int Type>
int64_t ReadFurther(const uint8_t* b) {
    constexpr IntegerShape shape = ShapeOf(Type);
    if constexpr (shape.Form == IntegerShape::BitOf) return b[0] >> shape.Bit & 1;
    else if constexpr (shape.Form == IntegerShape::LowNibbleOf) return b[0] & 0x0F;
    else if constexpr (shape.Form == IntegerShape::HighNibbleOf) return b[0] >> 4;
    else if constexpr (shape.Form == IntegerShape::Bcd) {
        int64_t value = 0;
        for (int i = 0; i < shape.Size; ++i) value = value * 100 + (b[i] >> 4) * 10 + (b[i] & 0x0F);
        return value;
    } else {
        uint64_t raw = 0;
        for (int i = 0; i < shape.Size; ++i) raw = raw << 8 | b[shape.BigEndian ? i : shape.Size - 1 - i];
        if constexpr (shape.Signed && shape.Size < 8) {
            const uint64_t sign = uint64_t(1) << (8 * shape.Size - 1);
            return int64_t(raw ^ sign) - int64_t(sign);
        } else if constexpr (shape.Signed) {
            return static_cast<int64_t>(raw);
        } else {
            return raw > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(raw);
        }
    }
}

// The value at offset i of a block. The plain little-endian types read as
// words of their own width, put together from their bytes by index: compared
// at that width, a loop over the offsets becomes one of vector words, where
// 64-bit numbers (or bytes reached through a moved pointer) would not.
template <int Type>
auto ReadAt(const uint8_t* b, int64_t i) {
    if constexpr (Type == SignedByte) return int8_t(b[i]);
    else if constexpr (Type == UnsignedByte) return uint8_t(b[i]);
    else if constexpr (Type == SignedWord) return int16_t(uint16_t(b[i] | b[i + 1] << 8));
    else if constexpr (Type == UnsignedWord) return uint16_t(b[i] | b[i + 1] << 8);
    else if constexpr (Type == SignedLong || Type == UnsignedLong) {
        const uint32_t u =
            uint32_t(b[i]) | uint32_t(b[i + 1]) << 8 | uint32_t(b[i + 2]) << 16 | uint32_t(b[i + 3]) << 24;
        if constexpr (Type == SignedLong) return int32_t(u);
        else return u;
    } else return ReadFurther<Type>(b + i);
}

// The floats are compared as doubles.
template <int Type>
double ReadFloat(const uint8_t* b) {
    if constexpr (Type == Float32 || Type == Float32Be) {
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) bits = bits << 8 | b[Type == Float32Be ? i : 3 - i];
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    } else if constexpr (Type == Float64) {
        uint64_t bits = 0;
        for (int i = 7; i >= 0; --i) bits = bits << 8 | b[i];
        double d;
        std::memcpy(&d, &bits, 8);
        return d;
    } else {
        // The 6-byte real: exponent byte (bias 129, 0 is zero), 39-bit
        // mantissa after a hidden 1, sign in the top bit of the last byte.
        if (b[0] == 0) return 0.0;
        uint64_t mantissa = b[5] & 0x7F;
        for (int i = 4; i >= 1; --i) mantissa = mantissa << 8 | b[i];
        const double value = std::ldexp(1.0 + std::ldexp(double(mantissa), -39), b[0] - 129);
        return b[5] & 0x80 ? -value : value;
    }
}

// Calls f with the type code as a compile-time constant, for every type V
// reads; the signed byte for any other code.
template <typename F>
auto WithValueType(int type, F&& f) {
    switch (type) {
    case SignedLong: return f(std::integral_constant<int, SignedLong>{});
    case UnsignedWord: return f(std::integral_constant<int, UnsignedWord>{});
    case SignedWord: return f(std::integral_constant<int, SignedWord>{});
    case UnsignedByte: return f(std::integral_constant<int, UnsignedByte>{});
    case UnsignedLong: return f(std::integral_constant<int, UnsignedLong>{});
    case Signed24: return f(std::integral_constant<int, Signed24>{});
    case Unsigned24: return f(std::integral_constant<int, Unsigned24>{});
    case Signed64: return f(std::integral_constant<int, Signed64>{});
    case Unsigned64: return f(std::integral_constant<int, Unsigned64>{});
    case SignedWordBe: return f(std::integral_constant<int, SignedWordBe>{});
    case UnsignedWordBe: return f(std::integral_constant<int, UnsignedWordBe>{});
    case SignedLongBe: return f(std::integral_constant<int, SignedLongBe>{});
    case UnsignedLongBe: return f(std::integral_constant<int, UnsignedLongBe>{});
    case Bcd8: return f(std::integral_constant<int, Bcd8>{});
    case Bcd16: return f(std::integral_constant<int, Bcd16>{});
    case Bcd32: return f(std::integral_constant<int, Bcd32>{});
    case LowNibble: return f(std::integral_constant<int, LowNibble>{});
    case HighNibble: return f(std::integral_constant<int, HighNibble>{});
    case BitType(0): return f(std::integral_constant<int, BitType(0)>{});
    case BitType(1): return f(std::integral_constant<int, BitType(1)>{});
    case BitType(2): return f(std::integral_constant<int, BitType(2)>{});
    case BitType(3): return f(std::integral_constant<int, BitType(3)>{});
    case BitType(4): return f(std::integral_constant<int, BitType(4)>{});
    case BitType(5): return f(std::integral_constant<int, BitType(5)>{});
    case BitType(6): return f(std::integral_constant<int, BitType(6)>{});
    case BitType(7): return f(std::integral_constant<int, BitType(7)>{});
    default: return f(std::integral_constant<int, SignedByte>{});
    }
}

template <typename F>
auto WithFloatType(int type, F&& f) {
    switch (type) {
    case Float32: return f(std::integral_constant<int, Float32>{});
    case Float32Be: return f(std::integral_constant<int, Float32Be>{});
    case Float64: return f(std::integral_constant<int, Float64>{});
    default: return f(std::integral_constant<int, PascalReal>{});
    }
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

// Whether every value of the type that reads as value has the same first
// byte, the value's lowest: true of the plain little-endian types, which
// read their bytes one to one. Not of the big-endian ones (their first byte
// is the highest), BCD, nibbles and bits (other bytes read alike), nor of
// the unsigned 8-byte values that all read as the largest signed one.
bool FirstByteIsLowest(int type, int64_t value) {
    switch (type) {
    case SignedLong: case UnsignedWord: case SignedWord: case UnsignedByte: case SignedByte:
    case UnsignedLong: case Signed24: case Unsigned24: case Signed64: return true;
    case Unsigned64: return value < INT64_MAX;
    default: return false;
    }
}

PlaceSkip SkipFor(const ChangeRule& rule, const uint8_t* after, const uint8_t* before, int64_t count) {
    PlaceSkip skip{PlaceSkip::None, after, before, count, TypeSize(rule.Type)};
    const bool fromTo = rule.Kind == ChangeFromTo;
    if (rule.Kind == ChangeUnchanged || (fromTo && rule.AnyBefore && rule.AnyAfter)) return skip;
    if (fromTo && (rule.AnyBefore || rule.AnyAfter || rule.Before == rule.After)) {
        const int64_t value = rule.AnyBefore ? rule.After : rule.Before;
        if (!FirstByteIsLowest(rule.Type, value)) return skip;
        skip.How = rule.AnyBefore ? PlaceSkip::AfterByte : PlaceSkip::BeforeByte;
        skip.Byte = static_cast<uint8_t>(value);
        return skip;
    }
    skip.How = PlaceSkip::Difference;
    return skip;
}

// Whether to - from = n, n >= 1, without the overflow 8-byte numbers could
// cause. Both tests are made, so that a loop of them needs no branch.
bool WentBy(int64_t from, int64_t to, int64_t n) {
    return (to > from) & (uint64_t(to) - uint64_t(from) == uint64_t(n));
}

// Offsets counted at a time without a branch: a whole number of vector
// words of every width, so that the compiler makes the loop one of vector
// compares and adds with nothing left over.
constexpr int CountChunk = 64;
// A run of offsets between two uses of the skip grows up to this while the
// skip passes over nothing (the files differ nearly everywhere), so that its
// cost is spread thin; it falls back to OffsetsPerRun where the skip helps.
constexpr int64_t LongestRun = 4096;

// How many of the offsets from .. to - 1 hold (holdsAt(i)).
template <typename HoldsAt>
int64_t CountWhere(HoldsAt holdsAt, int64_t from, int64_t to) {
    int64_t n = 0, i = from;
    for (; to - i >= CountChunk; i += CountChunk) {
        int chunk = 0;
        for (int k = 0; k < CountChunk; ++k) chunk += holdsAt(i + k);
        n += chunk;
    }
    for (; i < to; ++i) n += holdsAt(i);
    return n;
}

// The walk over a block's offsets: the skip passes over those that cannot be
// places; each run after it is tested place by place while a place is more
// than a number (EachPlaceMatters), and otherwise only counted. A count up
// to the cursor ends where a place may become the first beyond it.
template <typename HoldsAt>
int64_t CollectRuns(HoldsAt holdsAt, const PlaceSkip& skip, int64_t base, PlaceCollector& out) {
    int64_t i = 0, run = OffsetsPerRun;
    while (i < skip.Count) {
        const int64_t next = skip.Next(i);
        run = next == i ? std::min(2 * run, LongestRun) : OffsetsPerRun;
        i = next;
        const int64_t runEnd = std::min(skip.Count, i + run);
        if (i < runEnd && EachPlaceMatters(out, base + i)) {
            for (; i < runEnd; ++i)
                if (holdsAt(i) && TakePlace(out, base + i)) return i + 1;
        } else if (i < runEnd) {
            const int64_t countEnd = out.FirstAfter ? runEnd : std::min(runEnd, out.Cursor - base + 1);
            out.Count += CountWhere(holdsAt, i, countEnd);
            i = countEnd;
        }
    }
    return skip.Count;
}

template <int Type, typename Holds>
int64_t CollectTyped(Holds holds, const PlaceSkip& skip, int64_t base, PlaceCollector& out) {
    const uint8_t* after = skip.After;
    const uint8_t* before = skip.Before;
    return CollectRuns([holds, after, before](int64_t i) { return holds(ReadAt<Type>(before, i), ReadAt<Type>(after, i)); },
                       skip, base, out);
}

// Each rule's test is made for each type apart, so that the loop over the
// offsets reads and compares numbers of one width and nothing else.
template <int Type>
int64_t CollectOfType(const ChangeRule& rule, const PlaceSkip& skip, int64_t base, PlaceCollector& out) {
    const int64_t x = rule.Before, y = rule.After, n = rule.Amount;
    switch (rule.Kind) {
    case ChangeFromTo:
        if (rule.AnyBefore && rule.AnyAfter)
            return CollectTyped<Type>([](auto, auto) { return true; }, skip, base, out);
        if (rule.AnyBefore) return CollectTyped<Type>([y](auto, auto a) { return a == y; }, skip, base, out);
        if (rule.AnyAfter) return CollectTyped<Type>([x](auto b, auto) { return b == x; }, skip, base, out);
        return CollectTyped<Type>([x, y](auto b, auto a) { return (b == x) & (a == y); }, skip, base, out);
    case ChangeWentUp: return CollectTyped<Type>([](auto b, auto a) { return a > b; }, skip, base, out);
    case ChangeWentDown: return CollectTyped<Type>([](auto b, auto a) { return a < b; }, skip, base, out);
    case ChangeUpBy: return CollectTyped<Type>([n](auto b, auto a) { return WentBy(b, a, n); }, skip, base, out);
    case ChangeDownBy: return CollectTyped<Type>([n](auto b, auto a) { return WentBy(a, b, n); }, skip, base, out);
    case ChangeChanged: return CollectTyped<Type>([](auto b, auto a) { return a != b; }, skip, base, out);
    default: return CollectTyped<Type>([](auto b, auto a) { return a == b; }, skip, base, out);
    }
}

// The floats know only which way they went, and whether their bytes
// changed at all.
template <int Type>
bool FloatRuleHolds(const ChangeRule& rule, const uint8_t* after, const uint8_t* before) {
    switch (rule.Kind) {
    case ChangeWentUp: return ReadFloat<Type>(after) > ReadFloat<Type>(before);
    case ChangeWentDown: return ReadFloat<Type>(after) < ReadFloat<Type>(before);
    case ChangeChanged: return std::memcmp(after, before, size_t(TypeSize(Type))) != 0;
    case ChangeUnchanged: return std::memcmp(after, before, size_t(TypeSize(Type))) == 0;
    default: return false;
    }
}

template <int Type>
int64_t CollectFloats(const ChangeRule& rule, const PlaceSkip& skip, int64_t base, PlaceCollector& out) {
    return CollectRuns([&rule, &skip](int64_t i) { return FloatRuleHolds<Type>(rule, skip.After + i, skip.Before + i); },
                       skip, base, out);
}

std::string PlaceCountText(int64_t count) { return std::to_string(count) + (count == 1 ? " place" : " places"); }
} // namespace

ReadRange ReadRangeOf(int type) {
    switch (type) {
    case SignedLong: return {INT32_MIN, INT32_MAX};
    case UnsignedWord: return {0, UINT16_MAX};
    case SignedWord: return {INT16_MIN, INT16_MAX};
    case UnsignedByte: return {0, UINT8_MAX};
    case SignedByte: return {INT8_MIN, INT8_MAX};
    case Signed64: return {INT64_MIN, INT64_MAX};
    case Unsigned64: return {0, INT64_MAX};
    default: break;
    }
    if (!IsIntegerType(type)) return {0, 0};
    const IntegerShape shape = ShapeOf(type);
    switch (shape.Form) {
    case IntegerShape::Bcd: return {0, shape.Size == 1 ? 99 : shape.Size == 2 ? 9999 : 99999999};
    case IntegerShape::BitOf: return {0, 1};
    case IntegerShape::Plain: break;
    default: return {0, 15};
    }
    const int bits = 8 * shape.Size; // at most 32 here
    if (shape.Signed) return {-(int64_t(1) << (bits - 1)), (int64_t(1) << (bits - 1)) - 1};
    return {0, (int64_t(1) << bits) - 1};
}

int64_t ReadNumber(int type, const uint8_t* bytes) {
    return WithValueType(type, [bytes](auto t) -> int64_t { return ReadAt<decltype(t)::value>(bytes, 0); });
}

bool RuleHolds(const ChangeRule& rule, int64_t before, int64_t after) {
    switch (rule.Kind) {
    case ChangeFromTo: return (rule.AnyBefore || before == rule.Before) && (rule.AnyAfter || after == rule.After);
    case ChangeWentUp: return after > before;
    case ChangeWentDown: return after < before;
    case ChangeUpBy: return WentBy(before, after, rule.Amount);
    case ChangeDownBy: return WentBy(after, before, rule.Amount);
    case ChangeChanged: return after != before;
    default: return after == before;
    }
}

bool RuleHoldsAt(const ChangeRule& rule, const uint8_t* after, const uint8_t* before) {
    if (IsFloatType(rule.Type))
        return WithFloatType(rule.Type, [&](auto t) { return FloatRuleHolds<decltype(t)::value>(rule, after, before); });
    return RuleHolds(rule, ReadNumber(rule.Type, before), ReadNumber(rule.Type, after));
}

int64_t CollectPlaces(const ChangeRule& rule, const uint8_t* after, const uint8_t* before, int64_t count,
                      int64_t base, PlaceCollector& out) {
    if (count <= 0) return 0;
    const PlaceSkip skip = SkipFor(rule, after, before, count);
    if (IsFloatType(rule.Type))
        return WithFloatType(rule.Type,
                             [&](auto t) { return CollectFloats<decltype(t)::value>(rule, skip, base, out); });
    return WithValueType(rule.Type,
                         [&](auto t) { return CollectOfType<decltype(t)::value>(rule, skip, base, out); });
}

std::string_view TypeName(int type) {
    static constexpr const char* Bits[] = {"bit 0", "bit 1", "bit 2", "bit 3", "bit 4", "bit 5", "bit 6", "bit 7"};
    switch (type) {
    case SignedLong: return "signed long";
    case UnsignedWord: return "unsigned word";
    case SignedWord: return "signed word";
    case UnsignedByte: return "unsigned byte";
    case UnsignedLong: return "unsigned long";
    case Signed24: return "signed 3-byte";
    case Unsigned24: return "unsigned 3-byte";
    case Signed64: return "signed 8-byte";
    case Unsigned64: return "unsigned 8-byte";
    case SignedWordBe: return "signed word BE";
    case UnsignedWordBe: return "unsigned word BE";
    case SignedLongBe: return "signed long BE";
    case UnsignedLongBe: return "unsigned long BE";
    case Float32: return "float";
    case Float32Be: return "float BE";
    case Float64: return "double";
    case PascalReal: return "6-byte real";
    case Bcd8: return "BCD byte";
    case Bcd16: return "BCD word";
    case Bcd32: return "BCD long";
    case LowNibble: return "low nibble";
    case HighNibble: return "high nibble";
    default: break;
    }
    if (type <= BitType(0) && type >= BitType(7)) return Bits[Bit0 - type];
    return "signed byte";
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
