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
    InputText = std::to_string(offered);
    NumberText = EditLine(40, 23, width, InputText);
    value = offered;
    if (KeyEvent.Char == KeyEsc) return NumberEntry::Cancelled;
    if (NumberText.empty()) return NumberEntry::Kept;
    InputNumber = TextToNumber(NumberText);
    if (ConversionCode != 0) return NumberEntry::NotANumber;
    value = InputNumber;
    return NumberEntry::Typed;
}

bool AskVariableName() {
    EntryText = Module.EditedVariable.Name.Str();
    const std::string name = EditLine(40, 23, 20, EntryText);
    if (KeyEvent.Char == KeyEsc) return false;
    Module.EditedVariable.Name.Set(name.empty() ? EntryText : name);
    return true;
}

bool AskVariableType() {
    SetTextBackground(Black);
    ClearRect(40, 20, 78, 24);
    WriteAt(40, 20, LightGrey, "Choose TYPE of variable.");
    Module.EditedVariable.Type = static_cast<int8_t>(ChooseType(40, 21, 4, Module.EditedVariable.Type));
    return KeyEvent.Char != KeyEsc;
}

void RefuseToolInput(int code) {
    ShowToolError(code);
    KeyEvent.Char = KeyEsc;
}
