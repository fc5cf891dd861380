// A)lter a byte of the saved game file, and the undo and redo of the tools
// screen with what they tell the user.
#include "tools/ShowToolError.h"
#include "tools/ToolCommands.h"
#include "tools/ToolDialog.h"

// A file that another program replaced has been opened again, so every
// value is read again first.
Outcome TellRefusedWrite(ToolsSession& session, const SaveWrite& write) {
    if (write.Status == WriteStatus::FileChanged) RereadValues(session.Table, session.Game);
    ShowWriteInBand(write);
    return write.Status == WriteStatus::Written ? Outcome::Done : Outcome::Refused;
}

namespace {

// The cursor goes to the bytes that changed back, where the view can reach
// them (a split may have cut the file short).
ToolOutcome UndoneOrRedone(ToolsSession& session, const SaveWrite& write) {
    if (write.Status != WriteStatus::Written) return TellRefusedWrite(session, write);
    RefreshWrittenValues(session.Table, session.Game, write);
    ShowWriteInBand(write); // nothing, unless the disk did not confirm it
    if (write.Offset >= session.Game.SaveFileSize) return {};
    return {Outcome::Done, static_cast<int32_t>(write.Offset)};
}
} // namespace

// The byte goes into the file at once, without confirmation; Z takes it back.
// An empty file has no byte under the cursor, so nothing may be written there.
ToolOutcome AlterByte(ToolsSession& session) {
    if (session.Game.SaveReadOnly) return TellRefusedWrite(session, {.Status = WriteStatus::ReadOnly});
    DrawToolDialog(34, "Alter A Byte");
    WriteAt(3, 23, "Enter the new value for this byte (0-255)");
    const NumberAnswer value = AskNumberIn({3, 21, 3, "", 0, 255}, session);
    if (value.How != Outcome::Done) return value.How;
    if (!value.Value) return {};
    const int32_t offset = session.View.CursorOffset;
    if (offset >= session.Game.SaveFileSize) return RefuseToolInput(ToolError::InvalidValue, session);
    const auto byte = static_cast<uint8_t>(*value.Value);
    const SaveWrite write = WriteSaveBytes(session.Game, offset, &byte, 1);
    if (write.Status == WriteStatus::Written) RefreshWrittenValues(session.Table, session.Game, write);
    return TellRefusedWrite(session, write);
}

ToolOutcome UndoWrite(ToolsSession& session) { return UndoneOrRedone(session, UndoSaveWrite(session.Game)); }

ToolOutcome RedoWrite(ToolsSession& session) { return UndoneOrRedone(session, RedoSaveWrite(session.Game)); }
