// G)oto offset: moves the cursor to a typed offset of the saved game file.
#include "tools/ToolCommands.h"
#include "tools/ToolDialog.h"

ToolOutcome GotoOffset(ToolsSession& session) {
    DrawToolDialog(34, "Goto Offset");
    WriteAt(3, 21, "Enter the OFFSET to go to.");
    const int32_t size = session.Game.SaveFileSize;
    const NumberAnswer offset = AskNumberIn({3, 23, OffsetFieldWidth(size), "", 0, int64_t(size) - 1}, session);
    if (offset.How != Outcome::Done) return offset.How;
    if (!offset.Value) return {};
    return {Outcome::Done, static_cast<int32_t>(*offset.Value)};
}
