#pragma once
// What V (Value changes) remembers while one game stays open: the rule of
// the last search and the places where it held, so that the next V can step
// on to the next place or narrow the places down against other files; and
// the type that M offers at a place a search found.
#include <cstdint>
#include <vector>

enum ChangeKindCode : uint8_t {
    ChangeFromTo,    // was x, is y; a side left out takes any value
    ChangeWentUp,
    ChangeWentDown,
    ChangeUpBy,      // by exactly n, never round the end of the type's range
    ChangeDownBy,
    ChangeChanged,
    ChangeUnchanged, // only to narrow places down: alone it holds nearly everywhere
};

// How a number of one of the numeric types went from the second file
// (before) to the saved game file (after), both read as the module reads
// them. Invariants: Type is a numeric type code; a float's Kind is WentUp,
// WentDown, Changed or Unchanged; a given Before or After lies in the range
// the type reads; Amount >= 1 for UpBy and DownBy.
struct ChangeRule {
    int8_t Type = -1;
    uint8_t Kind = ChangeFromTo;
    bool AnyBefore = true;
    bool AnyAfter = true;
    int64_t Before = 0;
    int64_t After = 0;
    int64_t Amount = 0;
};

// More places than this are counted but not kept: narrowing needs a
// stricter rule first.
constexpr int64_t MaxKeptPlaces = 1000000;

// Invariants: Rule is meaningful only while RuleDefined. PlaceCount is the
// number of places where the rule held at the last search or narrowing.
// While PlacesKept, Places holds exactly those offsets in ascending order
// and PlaceCount <= MaxKeptPlaces; otherwise Places is empty.
struct ValueChangesRecord {
    bool RuleDefined = false;
    ChangeRule Rule;
    bool PlacesKept = false;
    std::vector<int32_t> Places;
    int64_t PlaceCount = 0;
};

// The type M offers for a new variable at offset At: set by the last Find
// or V that moved the cursor there, or the inspector's reading picked there.
// Span (>= 1) is how many bytes from At the number found covers: M offers
// the same variable while the cursor stands on any of them. At -1 offers
// nothing.
struct OfferedTypeRecord {
    int32_t At = -1;
    int8_t Type = -1;
    int32_t Span = 1;
};
