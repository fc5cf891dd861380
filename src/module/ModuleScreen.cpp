#include "module/ModuleScreen.h"

#include <algorithm>
#include <cstdint>

#include "games/GameList.h"
#include "module/ValueCodec.h"
#include "module/VariableDialogs.h"
#include "module/VariableTable.h"
#include "tools/ToolsState.h"
#include "ui/LineEditor.h"
#include "ui/ListCursor.h"
#include "ui/ScreenKit.h"
#include "text/Text.h"

ModuleListState ModuleList;

// ---- Moving the bar ---------------------------------------------------------

int ListRowsFor(int count) { return std::clamp(count, 0, MaxListRows); }

namespace {
ListCursor AsListCursor(const ModuleListState& list, int count) {
    return {list.ListTop, list.ListTop + list.BarRow, list.ListRows, count};
}

void TakeListCursor(ModuleListState& list, const ListCursor& cursor) {
    list.ListTop = cursor.Top;
    list.BarRow = cursor.Sel - cursor.Top;
    list.ListRows = cursor.Shown;
}
} // namespace

void MoveBar(ModuleListState& list, int count, uint8_t scan) {
    ListCursor cursor = AsListCursor(list, count);
    MoveListCursor(cursor, scan);
    TakeListCursor(list, cursor);
}

bool PlaceBarAfterDelete(ModuleListState& list, int& current, int count) {
    ListCursor cursor = AsListCursor(list, count);
    bool shrunk = PlaceListCursorAfterDelete(cursor);
    TakeListCursor(list, cursor);
    current = cursor.Sel;
    return shrunk;
}

void CentreListOn(ModuleListState& list, int current, int count) {
    list.ListTop = 0;
    if (list.ListRows < MaxListRows && list.ListRows < count) list.ListRows = ListRowsFor(count);
    int half = list.ListRows / 2;
    if (current >= half) list.ListTop = current - half;
    if (current >= count - half) list.ListTop = count - list.ListRows;
    list.BarRow = current - list.ListTop;
}

// ---- Drawing ----------------------------------------------------------------

namespace {
const GameRecord& OpenGame() { return Games.GameList[Games.CurrentGame]; }

int HighlightedVariable() { return ModuleList.ListTop + ModuleList.BarRow; }

// Names from a damaged or foreign module file may hold control bytes that
// the console would act on; they are shown as blanks like values.
std::string ShownName(int index) { return FitText(DisplayForm(Module.Records[index].Name.Str()), 20); }
std::string ShownValue(int index, int width) { return FitText(DisplayForm(Module.ValueTexts[index].Str()), width); }

void DrawVariableLine(int index) {
    if (index < 0 || index >= Module.VariableCount) {
        WriteText(std::string(42, ' '));
        return;
    }
    WriteText(ShownName(index) + "  " + ShownValue(index, 20));
}

void DrawBar() {
    int i = Module.CurrentVariable;
    GotoXY(3, ModuleList.BarRow + 2);
    SetTextBackground(Blue);
    SetTextColor(White);
    WriteText(ShownName(i) + "  ");
    SetTextBackground(Cyan);
    WriteText(ShownValue(i, EntryWidth(Module.Records[i].Type)));
}

void ClearStatusPanel() {
    SetTextBackground(LightGrey);
    SetTextColor(Black);
    ClearRect(47, 1, 79, 8);
}

void WriteGameNameCentred() {
    std::string name = DisplayForm(OpenGame().GameName.Str());
    WriteAt((31 - static_cast<int>(name.size())) / 2 + 48, 2, name);
}

std::string_view TypeKindText(int type) {
    if (IsNumericType(type)) return "NUMERIC";
    if (IsTextType(type)) return "TEXT";
    return "?";
}

// The panel's own range texts: SignedLong shows 2,147,483,647 here.
std::string StatusRangeText(int type) {
    switch (type) {
    case SignedLong: return "+/- 2,147,483,647";
    case UnsignedWord: return "0 thru 65,535";
    case SignedWord: return "+/- 32,767";
    case UnsignedByte: return "0 thru 255";
    case SignedByte: return "+/- 127";
    case 1: return "1 letter";
    default: return IsTextType(type) ? std::to_string(type) + " letters" : "?";
    }
}

void ShowEditorStatus() {
    const VariableRecord& record = Module.Records[Module.CurrentVariable];
    ClearStatusPanel();
    WriteAt(57, 1, "EDITOR STATUS");
    WriteGameNameCentred();
    SetTextColor(DarkGrey);
    WriteAt(48, 3, "SAVED GAME FILE -> " + DisplayForm(OpenGame().SaveFileName.Str()));
    WriteAt(48, 4, "MODULE NAME -----> " + DisplayForm(OpenGame().ModuleFileName.Str()));
    WriteAt(48, 5, "Variable Type : " + std::string(TypeKindText(record.Type)));
    WriteAt(48, 6, "Range : " + StatusRangeText(record.Type));
    WriteAt(48, 7, "OFFSET : " + std::to_string(int32_t(record.Offset)));
    WriteAt(48, 8, "Showing line ");
    WriteNumber(Module.CurrentVariable + 1, 4);
    WriteText(" of ");
    WriteNumber(Module.VariableCount, 4);
}

void ShowLoading() {
    ClearStatusPanel();
    WriteAt(56, 1, "EDITOR STATUS");
    WriteGameNameCentred();
    WriteAt(57, 5, Black + Blinking, "Loading...");
}

void ShowNoVariables() {
    ClearStatusPanel();
    WriteAt(56, 1, "EDITOR STATUS");
    WriteGameNameCentred();
    WriteAt(54, 4, "No variables have");
    WriteAt(56, 5, "been created.");
    WriteAt(57, 6, "Use ");
    WriteAt(61, 6, Cyan, "T");
    WriteAt(62, 6, Black, ")ools");
    WriteAt(53, 7, "to create variables.");
}

void ChangeValueHelp() {
    DrawHelpArea(Black, 49, "Change Value Help Window");
    WriteAt(56, 11, "CHANGE A VALUE");
    WriteAt(53, 13, "Type in a new value");
    WriteAt(54, 14, "for this variable.");
}

void DrawModuleList() {
    if (Module.VariableCount == 0) {
        ShowNoVariables();
        return;
    }
    SetTextBackground(Blue);
    SetTextColor(LightGrey);
    for (int r = 0; r < ModuleList.ListRows; ++r) {
        GotoXY(3, r + 2);
        DrawVariableLine(ModuleList.ListTop + r);
    }
    Module.CurrentVariable = HighlightedVariable();
    DrawBar();
    ShowEditorStatus();
    SetTextBackground(Blue);
    SetTextColor(LightGrey);
}
} // namespace

void DrawListFrame() {
    SetTextBackground(Blue);
    SetTextColor(Yellow);
    DrawFrame(1, 1, 46, 25);
    WriteAt(2, 1, "\xB5Variable name\xC6");
    WriteAt(24, 1, "\xB5Value\xC6");
    SetTextColor(LightGrey);
}

void DrawHelpArea(int background, int titleX, std::string_view title) {
    SetTextBackground(background);
    SetTextColor(LightGrey);
    DrawFrame(47, 9, 79, 25);
    DrawTitle(titleX, 9, title);
}

void ModuleScreenHelp() {
    DrawHelpArea(Black, 49, "Module Screen Help Window");
    WriteKeyHelp(53, 11, "\x18\x19 PgUp PgDn HOME END", "");
    WriteAt(53, 12, "to move highlight bar.");
    WriteKeyHelp(49, 14, "<ENTER>", " on highlighted entry");
    WriteAt(54, 15, "to edit that value.");
    WriteKeyHelp(53, 17, "M", ")odify this entry.");
    WriteKeyHelp(51, 19, "T", ")ools. Create variables.");
    WriteKeyHelp(50, 21, "<DELETE>", " an entry in list.");
    WriteKeyHelp(50, 23, "<ALT-P>", " Output this list to ");
    WriteAt(58, 24, White, DisplayForm(ListingFileName()));
    WriteAt(53, 25, LightGrey, "\xB5");
    WriteKeyHelp(54, 25, " <ESC>", " when finished \xC6");
    SetTextBackground(Blue);
}

// ---- Commands ---------------------------------------------------------------

namespace {
// Opens the saved game file and loads the module. False when the screen is
// to be left at once: a missing file (the games screen has said so), a file
// too large for the 32-bit offsets, or a damaged module; nothing is written.
bool EnterModuleScreen() {
    Module.VariableCount = 0;
    ShowLoading();
    Tools.RowWidth = 12;
    Tools.ColumnsShown = 12;
    ResetSearchState();
    DrawListFrame();
    ModuleScreenHelp();

    std::string path = SaveFilePath();
    if (!FileExists(path)) return false;
    AssignFile(Module.SaveFile, path);
    OpenFile(Module.SaveFile, 1);
    int64_t size = FileSizeInBytes(Module.SaveFile);
    if (size > INT32_MAX) {
        ModuleErrorBox(SaveFileTooLargeMessage);
        return false;
    }
    Module.SaveFileSize = static_cast<int32_t>(size);

    switch (LoadModule()) {
    case ModuleFileSound: break;
    case ModuleFileTooLong: ModuleErrorBox(ModuleTooLongMessage); return false;
    case ModuleFilePartialRecord: ModuleErrorBox(ModulePartialRecordMessage); return false;
    }
    ResetKeyEvent();
    ModuleList = {0, 0, ListRowsFor(Module.VariableCount)};
    Module.CurrentVariable = 0;
    return true;
}

void LeaveModuleScreen() {
    if (Module.SaveFile.Handle >= 0) CloseFile(Module.SaveFile);
    if (Tools.SplitScreen) {
        if (Tools.SecondFile.Handle >= 0) CloseFile(Tools.SecondFile);
        Tools.RowsShown = 17;
        Tools.SplitScreen = false;
    }
    LastKey.Char = 0;
}

void ChangeValue() {
    // An empty list has no value to change.
    if (Module.VariableCount == 0) return;
    int i = Module.CurrentVariable = HighlightedVariable();
    const VariableRecord& record = Module.Records[i];
    if (!LiesInsideSaveFile(record)) {
        ModuleErrorBox(5);
        ModuleScreenHelp();
        LastKey.Char = 0;
        return;
    }
    ChangeValueHelp();
    const std::string typed =
        EditLine(25, ModuleList.BarRow + 2, EntryWidth(record.Type), Module.ValueTexts[i].Str()).value_or("");
    if (!typed.empty()) {
        if (CheckValueText(record.Type, typed)) {
            // The list keeps the text as typed ("007", "$FF") until the next load.
            Module.ValueTexts[i].Set(typed);
            WriteValue();
        } else {
            ModuleErrorBox(3);
        }
    }
    LastKey.Char = 0;
    ModuleScreenHelp();
}

void ModifyVariable() {
    Module.CurrentVariable = HighlightedVariable();
    Module.EditedVariable = Module.Records[Module.CurrentVariable];
    Module.ModuleChanged = false;
    EditVariableDialog();
    // The bar stays on its row, whichever variable the sort puts there.
    if (LastKey.Char != KeyEsc && Module.ModuleChanged) ReplaceVariable();
    LastKey.Char = 0;
    ModuleScreenHelp();
}

void AskDeleteVariable() {
    int i = Module.CurrentVariable = HighlightedVariable();
    GotoXY(3, ModuleList.BarRow + 2);
    SetTextBackground(Blue);
    SetTextColor(White + Blinking);
    WriteText(ShownName(i) + "  " + ShownValue(i, EntryWidth(Module.Records[i].Type)));

    DrawHelpArea(Black, 49, "Delete Variable from list");
    WriteAt(52, 12, "Do you wish to remove");
    WriteAt(49, 13, "this VARIABLE from the list?");
    DrawYesNo(57, 15);
}

void DeleteHighlighted() {
    AskDeleteVariable();
    bool yes = ReadYesNo();
    SetTextColor(LightGrey);
    ModuleScreenHelp();
    if (yes) {
        DeleteVariable();
        if (PlaceBarAfterDelete(ModuleList, Module.CurrentVariable, Module.VariableCount)) DrawListFrame();
    }
    LastKey.Char = 0;
}

void WriteListingCommand() {
    if (Module.VariableCount > 0) {
        DrawHelpArea(Black, 51, "Write A Listing File");
        WriteAt(57, 16, "Writing File");
        WriteAt(56, 18, "Please wait...");
        WriteListing();
    } else {
        ModuleErrorBox(2);
    }
    ModuleScreenHelp();
}

void ClearWholeScreen() {
    SetTextBackground(Black);
    SetTextColor(LightGrey);
    SetWindow(1, 1, ScreenColumns, ScreenRows);
    ClearWindow();
}

void EnterTools() {
    ClearWholeScreen();
    const VariableRecord& record = Module.Records[Module.CurrentVariable];
    bool onVariable = Module.VariableCount > 0 && LiesInsideSaveFile(record);
    Tools.CursorOffset = onVariable ? int32_t(record.Offset) : 0;
    KeepCursorInView();
    ToolsScreen();

    Tools.RowWidth = 12;
    Tools.ColumnsShown = 12;
    ClearWholeScreen();
    DrawListFrame();
    ModuleScreenHelp();
    // The tools may have added variables and moved CurrentVariable to one.
    CentreListOn(ModuleList, Module.CurrentVariable, Module.VariableCount);
    Tools.ViewTop = 0;
    Tools.CursorOffset = 0;
    LastKey.Char = 0;
}

void DoExtendedKey() {
    int count = Module.VariableCount;
    switch (LastKey.Scan) {
    case ScanHome: case ScanUp: case ScanPgUp: case ScanEnd: case ScanDown: case ScanPgDn:
        MoveBar(ModuleList, count, LastKey.Scan);
        break;
    case ScanDel: if (count > 0) DeleteHighlighted(); break;
    case ScanAltP: WriteListingCommand(); break;
    default: break;
    }
}

void DoModuleKey() {
    switch (LastKey.Char) {
    case 0: DoExtendedKey(); break;
    case KeyEnter: ChangeValue(); break;
    case 'M': case 'm': if (Module.VariableCount > 0) ModifyVariable(); break;
    case 'T': case 't': EnterTools(); break;
    default: break;
    }
}
} // namespace

void ModuleScreen() {
    if (EnterModuleScreen()) {
        do {
            DrawModuleList();
            ReadLastKey();
            DoModuleKey();
        } while (LastKey.Char != KeyEsc);
    }
    LeaveModuleScreen();
}
