// The tools screen: the byte view of the saved game file, the cursor keys and
// the tool commands, each a modal dialog in the bottom band.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "module/ValueCodec.h"
#include "module/VariableTable.h"
#include "tools/CursorKeys.h"
#include "tools/FindMatcher.h"
#include "tools/ToolsState.h"
#include "ui/ScreenKit.h"

ToolsStateRecord Tools;

void ResetSearchState() {
    Tools.Search = SearchStateRecord{};
    Tools.Search.Kind = SearchNumeric;
}

void ResetToolsState() {
    Tools = ToolsStateRecord{};
    Tools.RowWidth = 12;
    Tools.ColumnsShown = 12;
    Tools.RowsShown = MaxRowsShown;
    ResetSearchState();
    Tools.Cluster.NameTemplate = "Variable ##";
    Tools.Cluster.Quantity = 2;
    Tools.Cluster.Stride = 1;
}

namespace {
// The command protocol: a command that was cancelled or refused its input
// returns with Esc, and then the view stays where it was. Whatever happened,
// the Esc is used up here, so it never also leaves the tools screen.
void FinishCommand(bool keepCursorInView) {
    if (keepCursorInView && LastKey.Char != KeyEsc) KeepCursorInView();
    DrawToolsHelp(Tools.SplitScreen);
    LastKey.Char = 0;
}

void RunFindValue() {
    FindValue();
    FinishCommand(true);
}

void RunGotoOffset() {
    GotoOffset();
    FinishCommand(true);
}

void RunAlterByte() {
    AlterByte();
    FinishCommand(false);
}

void RunChangeScreenWidth() {
    ChangeScreenWidth();
    Tools.ColumnsShown = std::min(Tools.RowWidth, MaxColumnsShown);
    if (LastKey.Char != KeyEsc) KeepCursorInView();
    SetTextBackground(Black);
    SetTextColor(LightGrey);
    ClearRect(1, 1, 80, 18);
    FinishCommand(false);
}

// A new variable starts at the cursor as an unsigned byte with a numbered
// name; the module file is rewritten as soon as it is added.
void RunMakeVariable() {
    if (Module.VariableCount >= MaxVariables) {
        ShowToolError(TooManyVariables);
    } else {
        char name[21];
        std::snprintf(name, sizeof name, "Variable %04d", Module.VariableCount + 1);
        Module.EditedVariable.Name.Set(name);
        Module.EditedVariable.Offset = Tools.CursorOffset;
        Module.EditedVariable.Type = UnsignedByte;
        MakeVariable();
        if (LastKey.Char != KeyEsc) AppendVariable(Module.EditedVariable);
    }
    FinishCommand(false);
}

// The cluster adds its own records; only the module file is left to write.
void RunMakeVariableCluster() {
    Module.EditedVariable.Name.Set(Tools.Cluster.NameTemplate);
    MakeVariableCluster();
    if (LastKey.Char != KeyEsc) SaveModule();
    FinishCommand(false);
}

void MoveToolsCursor(uint8_t scan) { SetCursorView(MoveCursor(CurrentCursorView(), scan)); }

// Compare needs a byte after the cursor in both files.
void RunCompareFiles() {
    if (!Tools.SplitScreen || Tools.CursorOffset >= Module.SaveFileSize - 1) return;
    CompareFiles();
    FinishCommand(false);
}

void RunSplit() {
    if (!Tools.SplitScreen) Split();
}

void RunUnsplit() {
    if (Tools.SplitScreen) Unsplit();
}

// The second file of a split left on by an earlier visit is opened afresh;
// one that has gone or become unreadable meanwhile unsplits the screen, and
// the user is told so over the single view.
void ReopenSplit() {
    if (ReopenSecondFile()) return;
    ClearWindow();
    DrawByteView();
    ShowToolError(SecondFileUnreadable);
    DrawToolsHelp(false);
}

void ActOnToolsKey() {
    if (LastKey.Char == 0) {
        if (IsCursorKey(LastKey.Scan))
            MoveToolsCursor(LastKey.Scan);
        else if (LastKey.Scan == ScanIns)
            RunMakeVariableCluster();
        return;
    }
    switch (FoldLetter(LastKey.Char)) {
    case 'F': RunFindValue(); break;
    case 'M': RunMakeVariable(); break;
    case 'D': RunChangeScreenWidth(); break;
    case 'G': RunGotoOffset(); break;
    case 'A': RunAlterByte(); break;
    case 'S': RunSplit(); break;
    case 'U': RunUnsplit(); break;
    case 'C': RunCompareFiles(); break;
    default: break; // Esc ends the loop; other keys only redraw
    }
}
} // namespace

void ToolsScreen() {
    Tools.ColumnsShown = std::min(Tools.RowWidth, MaxColumnsShown);
    std::memset(Tools.ViewBytes, 0, sizeof Tools.ViewBytes);
    SetTextBackground(Black);
    SetTextColor(LightGrey);
    ClearWindow();
    DrawToolsHelp(Tools.SplitScreen);
    if (Tools.SplitScreen) ReopenSplit();
    LastKey.Char = 0;
    do {
        DrawByteView();
        ReadLastKey();
        HoldCursorCell();
        ActOnToolsKey();
    } while (LastKey.Char != KeyEsc);
    LastKey.Char = 0;
}
