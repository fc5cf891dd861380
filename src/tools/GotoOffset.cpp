#include "module/ValueCodec.h"
#include "module/VariableTable.h"
#include "tools/ToolDialog.h"
#include "tools/ToolsState.h"
#include "ui/LineEditor.h"
#include "ui/ScreenKit.h"

void GotoOffset() {
    DrawToolDialog(34, "Goto Offset");
    WriteAt(3, 21, "Enter the OFFSET to go to.");
    const std::string text = EditLine(3, 23, 7, "");
    if (KeyEvent.Char == KeyEsc || text.empty()) return;
    InputNumber = TextToNumber(text);
    if (ConversionCode != 0 || InputNumber < 0 || InputNumber >= Module.SaveFileSize)
        return RefuseToolInput(InvalidValue);
    Tools.CursorOffset = InputNumber;
}
