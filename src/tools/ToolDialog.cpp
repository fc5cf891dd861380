#include "tools/ToolDialog.h"

#include <string>

#include "module/ValueCodec.h"
#include "module/VariableDialogs.h"
#include "module/VariableTable.h"
#include "tools/ToolsState.h"
#include "ui/LineEditor.h"
#include "ui/ScreenKit.h"

void DrawToolDialog(int titleColumn, std::string_view title) {
    SetTextBackground(Black);
    SetTextColor(LightGrey);
    DrawFrame(1, 19, 79, 25);
    DrawTitle(titleColumn, 19, title);
}


void AskQuestion(std::string_view line1, std::string_view line2) {
    SetTextBackground(Black);
    ClearRect(40, 20, 78, 24);
    WriteAt(40, 21, LightGrey, line1);
    WriteAt(40, 22, line2);
}

NumberEntry AskNumber(int width, int64_t offered, int64_t& value) {
    const NumberEntry entry = EditNumber(40, 23, width, std::to_string(offered));
    value = entry.How == NumberEntry::Typed ? entry.Value : offered;
    return entry;
}

bool AskVariableName() {
    const std::optional<std::string> name = EditLine(40, 23, 20, Module.EditedVariable.Name.Str());
    if (!name) return false;
    if (!name->empty()) Module.EditedVariable.Name.Set(*name);
    return true;
}

bool AskVariableType() {
    SetTextBackground(Black);
    ClearRect(40, 20, 78, 24);
    WriteAt(40, 20, LightGrey, "Choose TYPE of variable.");
    Module.EditedVariable.Type = static_cast<int8_t>(ChooseType(40, 21, 4, Module.EditedVariable.Type));
    return LastKey.Char != KeyEsc;
}

void RefuseToolInput(int code) {
    ShowToolError(code);
    LastKey.Char = KeyEsc;
}
