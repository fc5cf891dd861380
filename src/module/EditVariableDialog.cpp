// The Edit Variable dialog of the module screen: a variable's name, offset
// and type, each checked before the next is asked.
#include "module/EditVariableDialog.h"

#include <string>

#include "tools/ChooseType.h"
#include "module/ModuleErrorBox.h"
#include "module/ModuleLayout.h"
#include "game/ValueCodec.h"
#include "ui/LineEditor.h"

namespace {
// One run of the dialog: the definition being built and whether anything
// new was entered.
struct EditSession {
    VariableRecord Working;
    int32_t SaveFileSize;
    bool Changed;
};

Outcome Refuse(ModuleMessage message, const EditSession& edit) {
    ModuleErrorBox(message, edit.SaveFileSize);
    return Outcome::Refused;
}

Outcome RefusePlacement(DefinitionCheck check, const EditSession& edit) {
    return Refuse(check == DefinitionCheck::NegativeOffset ? ModuleMessage::InvalidValue
                                                            : ModuleMessage::VariablesPastEnd,
                  edit);
}

// Step one: the name.
Outcome AskName(EditSession& edit) {
    WriteAt(49, 11, "Enter a name or description");
    WriteAt(49, 12, "for this variable.");
    WriteAt(49, 13, "Enter up to 20 letters.");
    const std::optional<std::string> typed = EditLine(49, 15, 20, edit.Working.Name.Str());
    if (!typed) return Outcome::Cancelled;
    // An empty entry keeps the old name, bytes and all.
    if (!typed->empty()) {
        edit.Working.Name.Set(*typed);
        edit.Changed = true;
    }
    ClearRect(48, 10, 78, ModuleBottomRow() - 1);
    WriteAcceptedValue(49, 10, "NAME : ", DisplayForm(edit.Working.Name.Str()));
    return Outcome::Done;
}

// Step two: the offset, which must leave at least the variable's first byte
// inside the saved game file. A negative offset kept from a damaged module
// file is refused like a typed one.
Outcome AskOffset(EditSession& edit) {
    WriteAt(49, 12, "Enter the OFFSET (start");
    WriteAt(49, 13, "position) for this variable.");
    const NumberEntry entry = EditNumber(49, 15, OffsetFieldWidth(edit.SaveFileSize), std::to_string(int32_t(edit.Working.Offset)));
    if (entry.How == NumberEntry::Cancelled) return Outcome::Cancelled;
    if (entry.How == NumberEntry::NotANumber) return Refuse(ModuleMessage::InvalidValue, edit);
    if (entry.How == NumberEntry::Typed) {
        if (entry.Value < 0) return Refuse(ModuleMessage::InvalidValue, edit);
        edit.Working.Offset = entry.Value;
        edit.Changed = true;
    }
    const DefinitionCheck check = CheckDefinition(int32_t(edit.Working.Offset), 1, edit.SaveFileSize);
    if (check != DefinitionCheck::Fits) return RefusePlacement(check, edit);
    ClearRect(48, 11, 78, ModuleBottomRow() - 1);
    WriteAcceptedValue(49, 11, "OFFSET : ", std::to_string(int32_t(edit.Working.Offset)));
    return Outcome::Done;
}

// Step three: the type, which must keep the whole variable inside the file.
Outcome AskType(EditSession& edit, int initialType) {
    WriteAt(49, 13, "Choose a TYPE for");
    WriteAt(49, 14, "this variable.");
    const std::optional<int> type = ChooseType(49, 15, ModuleBottomRow() - 15, initialType);
    if (!type) return Outcome::Cancelled;
    edit.Working.Type = static_cast<int8_t>(*type);
    const DefinitionCheck check =
        CheckDefinition(int32_t(edit.Working.Offset), TypeSize(*type), edit.SaveFileSize);
    if (check != DefinitionCheck::Fits) return RefusePlacement(check, edit);
    if (*type != initialType) edit.Changed = true;
    return Outcome::Done;
}
} // namespace

VariableEdit EditVariableDialog(VariableRecord& variable, int32_t saveFileSize) {
    EditSession edit{variable, saveFileSize, false};
    DrawHelpArea(Black, 54, "Edit Variable");
    Outcome outcome = AskName(edit);
    if (outcome == Outcome::Done) outcome = AskOffset(edit);
    if (outcome == Outcome::Done) outcome = AskType(edit, variable.Type);
    if (outcome != Outcome::Done) return {outcome, false};
    variable = edit.Working;
    return {Outcome::Done, edit.Changed};
}
