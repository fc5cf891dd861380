#pragma once
// The questions of V (Value changes) in the bottom band: what to do with the
// rule kept, and a new rule's type, change and values. Accepted answers are
// listed on the left half, questions asked on the right half.
#include <cstdint>

#include "game/ValueChangesState.h"
#include "tools/ToolsState.h"
#include "ui/ScreenKit.h"

// With a rule kept: N (a new search), P (narrow the places kept down; only
// offered while there are some), R (the next place: also Enter or V), or
// Esc.
uint8_t AskWhatToDo(const ValueChangesRecord& record);

// Fills rule from its type on (a narrowing keeps the rule's type and may
// also choose "unchanged"). Done: the rule is complete; Cancelled: Esc, or
// an empty amount; Refused: a value that is not a number or lies outside
// what the type reads (the user has been told).
Outcome AskChangeRule(ChangeRule& rule, bool narrowing, const ToolsSession& session);
