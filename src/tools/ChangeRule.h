#pragma once
// The rules of V (Value changes) as plain functions over bytes: how the
// numeric types read, whether a rule holds for a value before and after,
// where it holds in two blocks of the files, and how a rule is named on the
// screen. No file and no console are involved.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/ValueChangesState.h"

struct ReadRange {
    int64_t Low, High;
};
// Every value a numeric type's bytes can read as.
ReadRange ReadRangeOf(int type);
// The number whose bytes start at bytes, read as the module screen reads a
// variable of that whole-number type (BCD, nibbles and bits included).
int64_t ReadNumber(int type, const uint8_t* bytes);

bool RuleHolds(const ChangeRule& rule, int64_t before, int64_t after);
// The rule at one offset: after and before point at the value's bytes in
// the saved game file and in the second file.
bool RuleHoldsAt(const ChangeRule& rule, const uint8_t* after, const uint8_t* before);

// What the places found in blocks are gathered into. Every place counts;
// Places (when given) takes them while it holds fewer than KeepAtMost, in
// the room reserved for them beforehand, so that it never grows by copying.
// FirstAfter is the first place beyond Cursor; with StopAtFirstAfter the
// search ends there.
struct PlaceCollector {
    int64_t Cursor = -1;
    bool StopAtFirstAfter = false;
    std::vector<int32_t>* Places = nullptr;
    int64_t KeepAtMost = MaxKeptPlaces;
    int64_t Count = 0;
    std::optional<int64_t> FirstAfter;
};

// Whether a place at this offset is more than a number to count: the list
// has room for it, or it may be the first beyond the cursor.
inline bool EachPlaceMatters(const PlaceCollector& out, int64_t place) {
    return (out.Places && static_cast<int64_t>(out.Places->size()) < out.KeepAtMost) ||
           (!out.FirstAfter && place > out.Cursor);
}

// Counts a place found and keeps it while there is room. True when the
// search is to stop there.
inline bool TakePlace(PlaceCollector& out, int64_t place) {
    ++out.Count;
    if (out.Places && static_cast<int64_t>(out.Places->size()) < out.KeepAtMost)
        out.Places->push_back(static_cast<int32_t>(place));
    if (place <= out.Cursor || out.FirstAfter) return false;
    out.FirstAfter = place;
    return out.StopAtFirstAfter;
}

// Tests the offsets 0 .. count-1 of two blocks that hold count + size - 1
// bytes each (size: the type's), in order; block offset i is the file offset
// base + i. Returns how many offsets it used: count, or fewer when it
// stopped at FirstAfter.
int64_t CollectPlaces(const ChangeRule& rule, const uint8_t* after, const uint8_t* before, int64_t count,
                      int64_t base, PlaceCollector& out);

// "signed word", "unsigned byte", ...
std::string_view TypeName(int type);
// "25 \x1A 100" (the arrow of the PC character set), "any \x1A 100",
// "went up by 5", "changed", ...
std::string RuleText(const ChangeRule& rule);
// The type, the rule and the places found: "signed word 100 \x1A 25: 3 places".
std::string ValueChangesStatus(const ValueChangesRecord& record);
