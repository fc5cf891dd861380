#include "module/ValueCodec.h"
#include "module/VariableDialogs.h"
#include "tools/ToolDialog.h"
#include "tools/ToolsState.h"
#include "ui/LineEditor.h"
#include "ui/ScreenKit.h"

// An empty entry (also Enter on the offered 12) means the default width.
// The view is not realigned: the new rows start at ViewTop.
void ChangeScreenWidth() {
    DrawToolDialog(24, "Change Screen Width");
    WriteAt(3, 21, "Enter new SCREEN WIDTH.  Range is 2-255.  Default SCREEN WIDTH is 12.");
    const NumberEntry entry = EditNumber(3, 23, 3, "12");
    if (entry.How == NumberEntry::Cancelled) return;
    if (entry.How == NumberEntry::Empty) {
        Tools.RowWidth = 12;
    } else {
        if (entry.How == NumberEntry::NotANumber || entry.Value < 2 || entry.Value > 255)
            return RefuseToolInput(InvalidValue);
        Tools.RowWidth = entry.Value;
    }
    ClearRect(1, 2, 80, Tools.RowsShown + 1);
}
