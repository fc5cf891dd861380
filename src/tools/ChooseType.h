#pragma once
// The type chooser: the 25 types as a scrolling list, used by the Edit
// Variable dialog and the tools' Make commands.
#include <optional>
#include <string>

#include "ui/ListCursor.h"

// Returns the chosen type code, or nothing after Esc.
std::optional<int> ChooseType(int x, int y, int rows, int initialCode);

// The chooser's arithmetic, apart from the drawing. Entries are numbered
// 1..25 in the order -4..20; the list cursor counts them from 0.
constexpr int TypeEntries = 25;
constexpr int TypeEntryWidth = 27;
int TypeEntryOf(int code); // 0 when the code has no entry
int TypeCodeOf(int entry);
std::string TypeEntryText(int entry); // TypeEntryWidth characters
// The list over rows rows (1..25) with the initial code's entry highlighted
// and in view; an unknown code highlights the signed byte.
ListCursor OpenTypeChooser(int rows, int initialCode);
// The 0-based row of the position mark beside the list.
int PositionMarkRow(const ListCursor& chooser);
