#include "module/ModuleScreen.h"
#include "module/ValueCodec.h"
#include "module/VariableDialogs.h"
#include "module/VariableTable.h"
#include "ui/LineEditor.h"
#include "ui/ScreenKit.h"

namespace {
// Ends the dialog as if Esc had been pressed: the caller stores nothing.
void RefuseDefinition(int message) {
    ModuleErrorBox(message);
    LastKey.Char = KeyEsc;
}

// Step one: the name. False when the user cancelled.
bool AskName(VariableRecord& working) {
    WriteAt(49, 11, "Enter a name or description");
    WriteAt(49, 12, "for this variable.");
    WriteAt(49, 13, "Enter up to 20 letters.");
    std::string typed = EditLine(49, 15, 20, working.Name.Str()).value_or("");
    if (LastKey.Char == KeyEsc) return false;
    // An empty entry keeps the old name, bytes and all.
    if (!typed.empty()) {
        working.Name.Set(typed);
        Module.ModuleChanged = true;
    }
    ClearRect(48, 10, 78, 24);
    WriteAcceptedValue(49, 10, "NAME : ", DisplayForm(working.Name.Str()));
    return true;
}

// Step two: the offset, which must leave at least the variable's first byte
// inside the saved game file. False when cancelled or refused.
bool AskOffset(VariableRecord& working) {
    WriteAt(49, 12, "Enter the OFFSET (start");
    WriteAt(49, 13, "position) for this variable.");
    const NumberEntry entry = EditNumber(49, 15, 7, std::to_string(int32_t(working.Offset)));
    if (entry.How == NumberEntry::Cancelled) return false;
    if (entry.How != NumberEntry::Empty) {
        if (entry.How == NumberEntry::NotANumber || entry.Value < 0) {
            RefuseDefinition(3);
            return false;
        }
        working.Offset = entry.Value;
        Module.ModuleChanged = true;
    }
    // A negative offset kept from a damaged module file is refused like a typed one.
    if (int32_t(working.Offset) < 0) {
        RefuseDefinition(3);
        return false;
    }
    if (int32_t(working.Offset) >= Module.SaveFileSize) {
        RefuseDefinition(4);
        return false;
    }
    ClearRect(48, 11, 78, 24);
    WriteAcceptedValue(49, 11, "OFFSET : ", std::to_string(int32_t(working.Offset)));
    return true;
}

// Step three: the type, which must keep the whole variable inside the file.
bool AskType(VariableRecord& working) {
    WriteAt(49, 13, "Choose a TYPE for");
    WriteAt(49, 14, "this variable.");
    int type = ChooseType(49, 15, 10, Module.EditedVariable.Type);
    if (LastKey.Char == KeyEsc) return false;
    working.Type = static_cast<int8_t>(type);
    if (int64_t(int32_t(working.Offset)) + TypeSize(type) > Module.SaveFileSize) {
        RefuseDefinition(4);
        return false;
    }
    if (type != Module.EditedVariable.Type) Module.ModuleChanged = true;
    return true;
}
} // namespace

void EditVariableDialog() {
    VariableRecord working = Module.EditedVariable;
    Module.ModuleChanged = false;
    DrawHelpArea(Black, 54, "Edit Variable");
    if (AskName(working) && AskOffset(working) && AskType(working))
        Module.EditedVariable = working;
    else
        Module.ModuleChanged = false; // cancelled or refused: nothing is to be stored
}
