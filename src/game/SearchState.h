#pragma once
// What Find remembers of the last search while one game stays open, so that
// R)epeat can go on from the match just found.
#include <cstdint>
#include <string>

enum SearchKindCode : uint8_t { SearchNumeric = 0, SearchText = 1, SearchGroup = 2 };
constexpr int MaxSearchLength = 20;

// Pattern, Length and LastSearchDefined change only when an entry is
// completed; Kind already changes when a kind is chosen, and it is Kind that
// decides whether letters are folded.
struct SearchStateRecord {
    uint8_t Kind = SearchNumeric;
    uint8_t Pattern[MaxSearchLength]{}; // Pattern[0 .. Length-1] are in use
    int Length = 0;                     // 0..20
    std::string Text;                   // the last text searched for, upper-cased
    bool LastSearchDefined = false;
};
