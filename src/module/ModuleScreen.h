#pragma once
// The module screen: the list of the open game's variables with their values,
// the EDITOR STATUS panel and the help area, and the listing report it writes.
// ModuleScreen itself is declared in module/VariableTable.h.
#include <cstdint>
#include <string>
#include <string_view>

constexpr int MaxListRows = 23; // screen rows 2..24

// Invariants: 0 <= ListRows = min(VariableCount, 23) (once the screen has
// started), 0 <= ListTop <= VariableCount - ListRows, 0 <= BarRow < ListRows
// (BarRow 0 on an empty list); the highlighted variable is ListTop + BarRow.
struct ModuleListState {
    int ListTop;
    int BarRow;
    int ListRows;
};
extern ModuleListState ModuleList;

int ListRowsFor(int count);
// Home, Up, PgUp, End, Down or PgDn over a list of count variables, by the
// rules every list of the program follows; the moves never wrap.
void MoveBar(ModuleListState& list, int count, uint8_t scan);
// After the highlighted variable was deleted, leaving count: the bar stays
// on its index (now the next variable) or goes to the new last one.
// Returns true when the list lost a row and its area must be blanked.
bool PlaceBarAfterDelete(ModuleListState& list, int& current, int count);
// After the tools: the list centred on the current variable where possible.
void CentreListOn(ModuleListState& list, int current, int count);

void DrawListFrame();
// The help area (47,9)-(79,25) framed in light grey on the background, with
// its title on the top edge at column titleX; the dialogs and boxes of the
// module screen draw there.
void DrawHelpArea(int background, int titleX, std::string_view title);
void ModuleScreenHelp();

// The listing report: NAME.LST for the module NAME.MDL, beside it.
std::string ListingFileName();
std::string ListingHeaderLine();
std::string ListingLine(int index);
void WriteListing();
