#include "module/ValueCodec.h"
#include "module/VariableTable.h"
#include "tools/ToolDialog.h"
#include "tools/ToolsState.h"
#include "ui/LineEditor.h"
#include "ui/ScreenKit.h"

namespace {
// The values of the variables that hold the altered byte are read again.
// The walk relies on the table being sorted by offset; a variable that
// reaches past the end of the file is read as far as the file goes.
void RefreshValuesAt(int32_t offset) {
    for (int i = 0; i < Module.VariableCount && int32_t(Module.Records[i].Offset) <= offset; ++i) {
        const VariableRecord& v = Module.Records[i];
        if (int64_t(int32_t(v.Offset)) + TypeSize(v.Type) - 1 >= offset) Module.ValueTexts[i].Set(ReadValueText(i));
    }
}
} // namespace

// The byte goes into the file at once; there is no confirmation and no undo.
// An empty file has no byte under the cursor, so nothing may be written there.
void AlterByte() {
    DrawToolDialog(34, "Alter A Byte");
    WriteAt(3, 23, "Enter the new value for this byte (0-255)");
    const NumberEntry entry = EditNumber(3, 21, 3, "");
    if (entry.How == NumberEntry::Cancelled || entry.How == NumberEntry::Empty) return;
    if (entry.How == NumberEntry::NotANumber || entry.Value < 0 || entry.Value > 255 ||
        Tools.CursorOffset >= Module.SaveFileSize)
        return RefuseToolInput(InvalidValue);
    const auto byte = static_cast<uint8_t>(entry.Value);
    WriteBytesAt(Module.SaveFile, Tools.CursorOffset, &byte, 1);
    RefreshValuesAt(Tools.CursorOffset);
}
