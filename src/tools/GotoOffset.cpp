#include "module/ValueCodec.h"
#include "module/VariableTable.h"
#include "tools/ToolDialog.h"
#include "tools/ToolsState.h"
#include "ui/LineEditor.h"
#include "ui/ScreenKit.h"

void GotoOffset() {
    DrawToolDialog(34, "Goto Offset");
    WriteAt(3, 21, "Enter the OFFSET to go to.");
    const NumberEntry entry = EditNumber(3, 23, 7, "");
    if (entry.How == NumberEntry::Cancelled || entry.How == NumberEntry::Empty) return;
    if (entry.How == NumberEntry::NotANumber || entry.Value < 0 || entry.Value >= Module.SaveFileSize)
        return RefuseToolInput(InvalidValue);
    Tools.CursorOffset = entry.Value;
}
