#include "tools/ShowToolError.h"
#include "tools/ToolCommands.h"
#include "tools/ToolDialog.h"
#include "ui/LineEditor.h"

// The byte goes into the file at once; there is no confirmation and no undo.
// An empty file has no byte under the cursor, so nothing may be written there.
ToolOutcome AlterByte(ToolsSession& session) {
    DrawToolDialog(34, "Alter A Byte");
    WriteAt(3, 23, "Enter the new value for this byte (0-255)");
    const NumberEntry entry = EditNumber(3, 21, 3, "");
    if (entry.How == NumberEntry::Cancelled) return Outcome::Cancelled;
    if (entry.How == NumberEntry::Empty) return {};
    const int32_t offset = session.View.CursorOffset;
    if (entry.How == NumberEntry::NotANumber || entry.Value < 0 || entry.Value > 255 ||
        offset >= session.Game.SaveFileSize)
        return RefuseToolInput(InvalidValue, session);
    const auto byte = static_cast<uint8_t>(entry.Value);
    WriteSaveBytes(session.Game, offset, &byte, 1);
    RefreshValuesAt(session.Table, session.Game, offset);
    return {};
}
