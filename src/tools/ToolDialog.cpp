// The pieces the tool commands' dialogs share: the frame in the bottom band,
// a question, a number, and a variable's name and type.
#include "tools/ToolDialog.h"

#include <optional>
#include <string>

#include "tools/ChooseType.h"
#include "ui/ScreenKit.h"

void DrawToolDialog(int titleColumn, std::string_view title) {
    SetTextBackground(Black);
    SetTextColor(LightGrey);
    DrawFrame(1, 19, 79, 25);
    DrawTitle(titleColumn, 19, title);
}

void AskQuestion(std::string_view line1, std::string_view line2) {
    SetTextBackground(Black);
    // Only the right half is cleared. Rows 21 and 22 take the question, and row 23 is left for the
    // field that AskNumber or AskVariableName puts there.
    ClearRect(40, 20, 78, 24);
    WriteAt(40, 21, LightGrey, line1);
    WriteAt(40, 22, line2);
}

NumberEntry AskNumber(int width, int64_t offered, int64_t& value) {
    const NumberEntry entry = EditNumber(40, 23, width, std::to_string(offered));
    // Any outcome other than Typed gives back the offered number, so callers must check entry.How
    // to tell an Esc from an empty field.
    value = entry.How == NumberEntry::Typed ? entry.Value : offered;
    return entry;
}

bool AskVariableName(VariableRecord& variable) {
    const std::optional<std::string> name = EditLine(40, 23, 20, variable.Name.Str());
    // Esc returns nothing. An empty entry leaves the current name as it was.
    if (!name) return false;
    if (!name->empty()) variable.Name.Set(*name);
    return true;
}

bool AskVariableType(VariableRecord& variable) {
    SetTextBackground(Black);
    ClearRect(40, 20, 78, 24);
    WriteAt(40, 20, LightGrey, "Choose TYPE of variable.");
    const std::optional<int> type = ChooseType(40, 21, 4, variable.Type);
    if (!type) return false;
    // The variable is changed only when a type was chosen. The chooser's int is narrowed to
    // int8_t.
    variable.Type = static_cast<int8_t>(*type);
    return true;
}
