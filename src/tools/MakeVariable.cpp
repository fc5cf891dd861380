#include <string>

#include "module/ValueCodec.h"
#include "module/VariableTable.h"
#include "tools/ToolDialog.h"
#include "tools/ToolsState.h"
#include "ui/ScreenKit.h"

// Asks for the name, offset and type of one new variable in
// Module.EditedVariable, which the tools screen has prepared. Returns with
// Esc when nothing is to be added; otherwise the variable lies wholly inside
// the saved game file.
void MakeVariable() {
    VariableRecord& v = Module.EditedVariable;
    Module.ModuleChanged = false;
    DrawToolDialog(23, "Make A New Variable");
    AskQuestion("Enter a name or description for this", "variable.  Enter up to 20 letters.");
    if (!AskVariableName()) return;
    WriteAcceptedValue(3, 21, "NAME : ", v.Name.Str());

    AskQuestion("Enter the OFFSET (start position)", "for this variable.");
    int64_t offset = 0;
    const NumberEntry entry = AskNumber(7, int32_t(v.Offset), offset);
    if (entry.How == NumberEntry::Cancelled) return;
    if (entry.How == NumberEntry::NotANumber || offset < 0) return RefuseToolInput(InvalidValue);
    v.Offset = static_cast<int32_t>(offset);
    if (offset >= Module.SaveFileSize) return RefuseToolInput(PastEndOfFile);
    WriteAcceptedValue(3, 22, "OFFSET : ", std::to_string(offset));

    if (!AskVariableType()) return;
    if (offset + TypeSize(v.Type) > Module.SaveFileSize) RefuseToolInput(PastEndOfFile);
}
