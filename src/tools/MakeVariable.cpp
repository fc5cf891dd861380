// M)ake a new variable at the cursor: its name, offset and type asked in
// turn and checked, then added to the module.
#include <cstdio>
#include <string>

#include "game/ValueCodec.h"
#include "tools/OfferedType.h"
#include "tools/ShowToolError.h"
#include "tools/ToolCommands.h"
#include "tools/ToolDialog.h"

namespace {
// Refuses a definition that does not fit the file: a negative offset as an
// invalid value, anything past the end as such.
Outcome RefusePlacement(DefinitionCheck check, const ToolsSession& session) {
    return RefuseToolInput(check == DefinitionCheck::NegativeOffset ? ToolError::InvalidValue
                                                                    : ToolError::PastEndOfFile,
                           session);
}

// Asks for the name, offset and type of one new variable, starting from the
// one offered. Done: the variable lies wholly inside the saved game file.
Outcome AskNewVariable(ToolsSession& session, VariableRecord& v) {
    DrawToolDialog(23, "Make A New Variable");
    AskQuestion("Enter a name or description for this", "variable.  Enter up to 20 letters.");
    if (!AskVariableName(v)) return Outcome::Cancelled;
    WriteAcceptedValue(3, 21, "NAME : ", v.Name.Str());

    AskQuestion("Enter the OFFSET (start position)", "for this variable.");
    int64_t offset = 0;
    const NumberEntry entry = AskNumber(OffsetFieldWidth(session.Game.SaveFileSize), int32_t(v.Offset), offset);
    if (entry.How == NumberEntry::Cancelled) return Outcome::Cancelled;
    if (entry.How == NumberEntry::NotANumber)
        return RefuseToolInput(ToolError::InvalidValue, session);
    const int32_t size = session.Game.SaveFileSize;
    if (DefinitionCheck check = CheckDefinition(offset, 1, size); check != DefinitionCheck::Fits)
        return RefusePlacement(check, session);
    v.Offset = static_cast<int32_t>(offset);
    WriteAcceptedValue(3, 22, "OFFSET : ", std::to_string(offset));

    if (!AskVariableType(v)) return Outcome::Cancelled;
    if (DefinitionCheck check = CheckDefinition(offset, TypeSize(v.Type), size); check != DefinitionCheck::Fits)
        return RefusePlacement(check, session);
    return Outcome::Done;
}
} // namespace

// A new variable starts at the cursor with a numbered name, as an unsigned
// byte, or as the number the last Find or V found under the cursor; the
// module file is rewritten as soon as it is added.
ToolOutcome MakeVariable(ToolsSession& session) {
    if (session.Game.ModuleReadOnly) return RefuseToolInput(ToolError::ModuleReadOnly, session);
    if (session.Table.VariableCount >= MaxVariables) {
        ShowToolError(ToolError::TooManyVariables, session);
        return {};
    }
    char name[21];
    std::snprintf(name, sizeof name, "Variable %04d", session.Table.VariableCount + 1);
    VariableRecord v{};
    v.Name.Set(name);
    const OfferedVariable offered = OfferedVariableAt(session.Game, session.View.CursorOffset);
    v.Offset = offered.Offset;
    v.Type = static_cast<int8_t>(offered.Type);
    const Outcome outcome = AskNewVariable(session, v);
    if (outcome != Outcome::Done) return outcome;
    const TableChange change = AppendVariable(session.Table, session.Game, v);
    session.MadeVariable = change.Index;
    if (change.SaveError) ShowToolError(ToolError::ModuleNotSaved, session, change.SaveError);
    return outcome;
}
