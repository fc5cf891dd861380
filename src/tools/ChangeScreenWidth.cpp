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
    NumberText = EditLine(3, 23, 3, "12");
    if (KeyEvent.Char == KeyEsc) return;
    if (NumberText.empty()) {
        Tools.RowWidth = 12;
    } else {
        InputNumber = TextToNumber(NumberText);
        if (ConversionCode != 0 || InputNumber < 2 || InputNumber > 255) return RefuseToolInput(InvalidValue);
        Tools.RowWidth = InputNumber;
    }
    ClearRect(1, 2, 80, Tools.RowsShown + 1);
}
