#pragma once
// Pieces the tool commands' dialogs share. Every dialog stands in the bottom
// band, light grey on black, titled on its top edge; the variable dialogs
// list accepted values on the left half and ask on the right half.
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/VariableTable.h"
#include "tools/ToolsState.h"
#include "ui/LineEditor.h"
#include "ui/ScreenKit.h"

void DrawToolDialog(int titleColumn, std::string_view title);
// Empties the right half and writes a two-line question at column 40.
void AskQuestion(std::string_view line1, std::string_view line2);

// A number field at (40, 23) offering 'offered'. Value is the number typed,
// or the offered number when the field was left empty.
NumberEntry AskNumber(int width, int64_t offered, int64_t& value);
// A question for a whole number between Low and High, both included, in a
// field of Width cells at (X, Y) that opens with Offered.
struct NumberQuestion {
    int X, Y, Width;
    std::string_view Offered;
    int64_t Low, High;
};
// Done: Value is the number typed, or nothing when the field was left empty;
// Cancelled: Esc; Refused: what was typed is not a number of the range (the
// user has been told).
struct NumberAnswer {
    Outcome How;
    std::optional<int64_t> Value;
};
NumberAnswer AskNumberIn(const NumberQuestion& question, const ToolsSession& session);

// The variable's name in a 20-wide field; an empty entry keeps the offered
// name. False on Esc.
bool AskVariableName(VariableRecord& variable);
// The variable's type from the type chooser. False on Esc.
bool AskVariableType(VariableRecord& variable);
