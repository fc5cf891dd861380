// G)oto offset: moves the cursor to a typed offset of the saved game file.
#include "tools/ShowToolError.h"
#include "tools/ToolCommands.h"
#include "tools/ToolDialog.h"
#include "ui/LineEditor.h"

ToolOutcome GotoOffset(ToolsSession& session) {
    DrawToolDialog(34, "Goto Offset");
    WriteAt(3, 21, "Enter the OFFSET to go to.");
    const NumberEntry entry = EditNumber(3, 23, OffsetFieldWidth(session.Game.SaveFileSize), "");
    if (entry.How == NumberEntry::Cancelled) return Outcome::Cancelled;
    if (entry.How == NumberEntry::Empty) return {};
    if (entry.How == NumberEntry::NotANumber || entry.Value < 0 || entry.Value >= session.Game.SaveFileSize)
        return RefuseToolInput(ToolError::InvalidValue, session);
    return {Outcome::Done, entry.Value};
}
