#pragma once
// The checksum rules of the open game, and what they say of its saved game
// file as it now is. Kept with the open game while it is open.
#include <cstdint>
#include <string>
#include <vector>

#include "game/ChecksumRules.h"

// Invariants: without a rules file (Found false) everything is empty.
// Checks and Sums have one entry for each rule of File; for a rule whose
// Check is Placed, Sums holds its sum before the final step over the file
// as it now is, kept up to date by every write Tessaly makes. Text is the
// rules file as read (and as saved after rules were added to it).
struct ChecksumState {
    bool Found = false;
    std::string RulesPath;
    std::string Text;
    RulesFile File;
    std::vector<RuleCheck> Checks;
    std::vector<uint32_t> Sums;
    // The module's variables' values, for the rules that sum variables; set
    // by the screen that holds the variables, while it runs.
    VariableValue Values;
};
