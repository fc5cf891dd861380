#include <string>

#include "module/VariableTable.h"
#include "tools/ToolsState.h"
#include "ui/ScreenKit.h"

namespace {
void WriteMessage(int code) {
    switch (code) {
    case SameAsPrimary:
        WriteAt(20, 21, "Second file may not be the same file as the");
        WriteAt(23, 22, "primary file.  Operation aborted.");
        break;
    case NoMoreDifferences:
        WriteAt(23, 21, LightGrey + Blinking, "No more DIFFERENCES were found...");
        break;
    case InvalidValue:
        WriteAt(21, 21, "INVALID VALUE or VALUE OUT OF RANGE.");
        WriteAt(30, 22, "Operation aborted.");
        break;
    case PastEndOfFile:
        WriteAt(12, 21, "Variables extend beyond end of SAVEFILE.  No part of any");
        WriteAt(10, 22, "variable may extend past OFFSET " + std::to_string(int64_t(Module.SaveFileSize) - 1) +
                            ".  Operation aborted");
        break;
    case TooManyVariables:
        WriteAt(12, 21, "Too many variables.  There may be up to " + std::to_string(MaxVariables) + " variables.");
        WriteAt(13, 22, "There are already " + std::to_string(Module.VariableCount) +
                            " variables.  Operation aborted.");
        break;
    case NoMoreMatches:
        WriteAt(25, 21, LightGrey + Blinking, "No more MATCHES were found...");
        break;
    case OffsetNotHigher:
        WriteAt(12, 21, "INVALID OFFSET.  The offset of the SECOND file must be");
        WriteAt(9, 22, "higher than the offset of the FIRST file.  Operation aborted.");
        break;
    case SecondFileUnreadable:
        WriteAt(20, 21, "Second file cannot be opened for reading.");
        WriteAt(28, 22, "The screen is not split.");
        break;
    default: break;
    }
}
} // namespace

// The red box in the bottom band. It waits for one key, which never acts on
// the screen underneath; the red frame stays until the caller draws over it.
void ShowToolError(int code) {
    SetTextBackground(Red);
    SetTextColor(LightGrey);
    DrawFrame(1, 19, 79, 25);
    DrawTitle(35, 19, "Error");
    WriteMessage(code);
    WriteAt(27, 24, LightGrey, "Hit any key to continue.");
    ReadLastKey();
    LastKey.Char = 0;
    ClearRect(2, 20, 78, 24);
    SetTextBackground(Black);
}
