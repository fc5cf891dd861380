// The module screen: every variable with its value, the status panel and
// help, and the commands that change values and definitions.
#include "module/ModuleScreen.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "module/EditVariableDialog.h"
#include "module/ModuleErrorBox.h"
#include "module/ModuleLayout.h"
#include "game/ValueCodec.h"
#include "game/VariableTable.h"
#include "module/WriteListing.h"
#include "game/WatchFiles.h"
#include "text/Text.h"
#include "tools/ChecksumWindow.h"
#include "tools/ToolsScreen.h"
#include "game/GameChecksums.h"
#include "ui/LineEditor.h"
#include "ui/ScreenKit.h"

namespace {
// One visit of the module screen. Invariants once the module is loaded:
// List.Count = Table.VariableCount, List.Shown = min(Count, ListRowsMax())
// (or more rows only as CentreListOn grows them), and the highlighted
// variable is List.Sel. NoticeShown: the help area shows a short notice
// instead of the help, until the next key. Rows: the rows shown (ShownRows)
// that the screen is laid out for.
struct ModuleSession {
    OpenGame& Game;
    ClusterStateRecord& Cluster;
    VariableTable& Table;
    ListCursor List;
    bool NoticeShown = false;
    int Rows = ScreenRows;
};

// On 24 rows every row of the screen carries something, so the screen is
// laid out one row shorter and leaves out row 25.
void SetModuleSpareRow(int rows) { SetSpareRow(rows < ScreenRows ? ScreenRows : 0); }
void LayOutFor(ModuleSession& s, int rows) {
    s.Rows = rows;
    SetModuleSpareRow(rows);
}

int ListRowsMax() { return ModuleBottomRow() - 2; }
int ListRowsFor(int count) { return std::clamp(count, 0, ListRowsMax()); }
int BarY(const ListCursor& list) { return list.Sel - list.Top + 2; }
} // namespace

void CentreListOn(ListCursor& list, int current) {
    list.Top = 0;
    if (list.Shown < ListRowsMax() && list.Shown < list.Count) list.Shown = ListRowsFor(list.Count);
    int half = list.Shown / 2;
    if (current >= half) list.Top = current - half;
    if (current >= list.Count - half) list.Top = list.Count - list.Shown;
    list.Sel = current;
}

// ---- Drawing ----------------------------------------------------------------

namespace {
// Names from a damaged or foreign module file may hold control bytes that
// the console would act on; they are shown as blanks like values.
std::string ShownName(const VariableTable& table, int index) {
    return FitText(DisplayForm(table.Records[index].Name.Str()), 20);
}
std::string ShownValue(const VariableTable& table, int index, int width) {
    return FitText(DisplayForm(table.ValueTexts[index].Str()), width);
}

void DrawVariableLine(const VariableTable& table, int index) {
    if (index < 0 || index >= table.VariableCount) {
        WriteText(std::string(42, ' '));
        return;
    }
    WriteText(ShownName(table, index) + "  " + ShownValue(table, index, 20));
}

void DrawBar(const ModuleSession& s) {
    const int i = s.List.Sel;
    GotoXY(3, BarY(s.List));
    SetTextBackground(Blue);
    SetTextColor(White);
    WriteText(ShownName(s.Table, i) + "  ");
    SetTextBackground(Cyan);
    WriteText(ShownValue(s.Table, i, EntryWidth(s.Table.Records[i].Type)));
}

void ClearStatusPanel() {
    SetTextBackground(LightGrey);
    SetTextColor(Black);
    ClearRect(47, 1, 79, 8);
}

void WriteGameNameCentred(const OpenGame& game) {
    std::string name = DisplayForm(game.Game.GameName.Str());
    WriteAt((31 - static_cast<int>(name.size())) / 2 + 48, 2, name);
}

std::string_view TypeKindText(int type) {
    if (IsNumericType(type)) return "NUMERIC";
    if (IsTextType(type)) return "TEXT";
    return "?";
}

// A further type is told by its chooser entry with the spaces closed up,
// which fits the panel's 24 columns: "4-byte BE +/- 2147483648".
std::string FurtherTypeStatus(int type) {
    std::string text;
    for (char c : TypeChooserText(type))
        if (c != ' ' || (!text.empty() && text.back() != ' ')) text.push_back(c);
    return TrimRight(text);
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
    default: break;
    }
    if (IsDesignedType(type)) return std::to_string(type) + " letters";
    if (IsValidType(type)) return FurtherTypeStatus(type);
    return "?";
}

void ShowEditorStatus(const ModuleSession& s) {
    const VariableRecord& record = s.Table.Records[s.List.Sel];
    const GameRecord& game = s.Game.Game;
    ClearStatusPanel();
    WriteAt(57, 1, "EDITOR STATUS");
    WriteGameNameCentred(s.Game);
    SetTextColor(DarkGrey);
    WriteAt(48, 3, "SAVED GAME FILE -> " + DisplayForm(game.SaveFileName.Str()));
    WriteAt(48, 4, "MODULE NAME -----> " + DisplayForm(game.ModuleFileName.Str()));
    WriteAt(48, 5, "Variable Type : " + std::string(TypeKindText(record.Type)));
    WriteAt(48, 6, "Range : " + StatusRangeText(record.Type));
    WriteAt(48, 7, "OFFSET : " + std::to_string(int32_t(record.Offset)));
    WriteChecksumStatus(s.Game, 68, 7, 12);
    WriteAt(48, 8, "Showing line ");
    WriteNumber(s.List.Sel + 1, 4);
    WriteText(" of ");
    WriteNumber(s.Table.VariableCount, 4);
}

void ShowLoading(const OpenGame& game) {
    ClearStatusPanel();
    WriteAt(56, 1, "EDITOR STATUS");
    WriteGameNameCentred(game);
    WriteAt(57, 5, Black + Blinking, "Loading...");
}

void ShowNoVariables(const OpenGame& game) {
    ClearStatusPanel();
    WriteAt(56, 1, "EDITOR STATUS");
    WriteGameNameCentred(game);
    WriteAt(54, 4, "No variables have");
    WriteAt(56, 5, "been created.");
    WriteAt(57, 6, "Use ");
    WriteAt(61, 6, Cyan, "T");
    WriteAt(62, 6, Black, ")ools");
    WriteAt(53, 7, "to create variables.");
}

void DrawListFrame() {
    SetTextBackground(Blue);
    SetTextColor(Yellow);
    DrawFrame(1, 1, 46, ModuleBottomRow());
    WriteAt(2, 1, "\xB5Variable name\xC6");
    WriteAt(24, 1, "\xB5Value\xC6");
    SetTextColor(LightGrey);
}

void ChangeValueHelp() {
    DrawHelpArea(Black, 49, "Change Value Help Window");
    WriteAt(56, 11, "CHANGE A VALUE");
    WriteAt(53, 13, "Type in a new value");
    WriteAt(54, 14, "for this variable.");
}

void DrawModuleList(const ModuleSession& s) {
    if (s.Table.VariableCount == 0) {
        ShowNoVariables(s.Game);
        return;
    }
    SetTextBackground(Blue);
    SetTextColor(LightGrey);
    for (int r = 0; r < s.List.Shown; ++r) {
        GotoXY(3, r + 2);
        DrawVariableLine(s.Table, s.List.Top + r);
    }
    DrawBar(s);
    ShowEditorStatus(s);
    SetTextBackground(Blue);
    SetTextColor(LightGrey);
}

void ModuleScreenHelp(const OpenGame& game) {
    DrawHelpArea(Black, 49, "Module Screen Help Window");
    WriteKeyHelp(53, 11, "\x18\x19 PgUp PgDn HOME END", "");
    WriteAt(53, 12, "to move highlight bar.");
    WriteKeyHelp(49, 14, "<ENTER>", " on highlighted entry");
    WriteAt(54, 15, "to edit that value.");
    WriteColoured(49, 16, {{Cyan, "Z"}, {LightGrey, " or "}, {Cyan, "<ALT-BKSP>"}, {LightGrey, " undo, "},
                           {Cyan, "Y"}, {LightGrey, " redo"}});
    WriteKeyHelp(53, 17, "M", ")odify this entry.");
    WriteKeyHelp(51, 19, "T", ")ools. Create variables.");
    WriteKeyHelp(50, 21, "<DELETE>", " an entry in list.");
    // One row shorter, the help leaves out the blank row above these.
    const int bottom = ModuleBottomRow();
    WriteKeyHelp(50, bottom - 2, "<ALT-P>", " Output this list to ");
    WriteAt(58, bottom - 1, White, DisplayForm(ListingFileName(game)));
    WriteAt(53, bottom, LightGrey, "\xB5");
    WriteKeyHelp(54, bottom, " <ESC>", " when finished \xC6");
    SetTextBackground(Blue);
}

// A short notice in the help area, in place of the help until the next key.
void ShowNotice(ModuleSession& s, std::initializer_list<std::string> lines) {
    SetTextBackground(Black);
    ClearRect(48, 10, 78, ModuleBottomRow() - 1);
    int y = 17 - static_cast<int>(lines.size()) / 2;
    for (const std::string& line : lines) WriteAt(48 + (31 - static_cast<int>(line.size())) / 2, y++, LightGrey, line);
    SetTextBackground(Blue);
    s.NoticeShown = true;
}
} // namespace

// ---- Commands ---------------------------------------------------------------

namespace {
// Opens the saved game file and loads the module. False when the screen is
// to be left at once: a missing file (the games screen has said so), a file
// too large for the 32-bit offsets, or a damaged module; nothing is written.
bool EnterModuleScreen(ModuleSession& s) {
    OpenGame& game = s.Game;
    LayOutFor(s, ShownRows());
    ShowLoading(game);
    DrawListFrame();
    ModuleScreenHelp(game);

    if (OpenSaveFile(game) != DosOk) return false;
    int64_t size = FileSizeInBytes(game.SaveFile);
    if (size > INT32_MAX) {
        ModuleErrorBox(ModuleMessage::SaveFileTooLarge);
        return false;
    }
    game.SaveFileSize = static_cast<int32_t>(size);

    switch (LoadModule(s.Table, game)) {
    case ModuleFileSound: break;
    case ModuleFileTooLong: ModuleErrorBox(ModuleMessage::ModuleTooLong); return false;
    case ModuleFilePartialRecord: ModuleErrorBox(ModuleMessage::ModulePartialRecord); return false;
    }
    const int count = s.Table.VariableCount;
    s.List = ListCursor{0, 0, ListRowsFor(count), count};
    game.Checksums.Values = TableValues(s.Table, game);
    const std::vector<std::string> problems = LoadChecksumRules(game);
    if (!problems.empty()) ModuleRulesBox(DisplayForm(RulesFileNameFor(ModuleFileName(game))), problems);
    if (game.SaveReadOnly)
        ShowNotice(s, {"The SAVED GAME FILE is", "read-only: its values are", "shown, but cannot be changed."});
    return true;
}

// What a write of the saved game file that was not made tells the user; a
// file that another program replaced has been opened again, so every value
// is read again first. Behind the box the list shows what the file holds,
// not the value just typed.
void TellRefusedWrite(ModuleSession& s, const SaveWrite& write) {
    if (write.Status == WriteStatus::FileChanged) RereadValues(s.Table, s.Game);
    DrawModuleList(s);
    ModuleWriteBox(write);
}

void ChangeValue(ModuleSession& s) {
    // An empty list has no value to change.
    if (s.Table.VariableCount == 0) return;
    const int i = s.List.Sel;
    const VariableRecord& record = s.Table.Records[i];
    if (!LiesInsideSaveFile(record, s.Game.SaveFileSize)) {
        ModuleErrorBox(ModuleMessage::VariablePastEnd);
    } else if (s.Game.SaveReadOnly) {
        ModuleWriteBox({.Status = WriteStatus::ReadOnly});
    } else {
        ChangeValueHelp();
        const std::optional<std::string> typed =
            EditLine(25, BarY(s.List), EntryWidth(record.Type), s.Table.ValueTexts[i].Str());
        if (typed && !typed->empty()) {
            if (CheckValueText(record.Type, *typed))
                TellRefusedWrite(s, WriteValue(s.Table, s.Game, i, *typed));
            else
                ModuleErrorBox(ModuleMessage::InvalidValue, 0, 0, StatusRangeText(record.Type));
        }
    }
    ModuleScreenHelp(s.Game);
}

// A module file that may only be read refuses every change of a definition,
// naming the file; true when it did.
bool RefusedAsReadOnly(const ModuleSession& s) {
    if (!s.Game.ModuleReadOnly) return false;
    ModuleErrorBox(ModuleMessage::ModuleReadOnly, 0, 0, ModuleFileName(s.Game));
    ModuleScreenHelp(s.Game);
    return true;
}

// The bar stays on its row, whichever variable the sort puts there.
void ModifyVariable(ModuleSession& s) {
    if (RefusedAsReadOnly(s)) return;
    VariableRecord edited = s.Table.Records[s.List.Sel];
    const VariableEdit edit = EditVariableDialog(edited, s.Game.SaveFileSize);
    if (edit.How == Outcome::Done && edit.Changed) {
        const TableChange change = ReplaceVariable(s.Table, s.Game, s.List.Sel, edited);
        if (change.SaveError) ModuleErrorBox(ModuleMessage::ModuleNotSaved, 0, change.SaveError);
    }
    ModuleScreenHelp(s.Game);
}

void AskDeleteVariable(const ModuleSession& s) {
    const int i = s.List.Sel;
    GotoXY(3, BarY(s.List));
    SetTextBackground(Blue);
    SetTextColor(White + Blinking);
    WriteText(ShownName(s.Table, i) + "  " + ShownValue(s.Table, i, EntryWidth(s.Table.Records[i].Type)));

    DrawHelpArea(Black, 49, "Delete Variable from list");
    WriteAt(52, 12, "Do you wish to remove");
    WriteAt(49, 13, "this VARIABLE from the list?");
    // The variable's name on a free row under the question.
    const std::string name = TrimRight(ShownName(s.Table, i));
    WriteAt(48 + (31 - static_cast<int>(name.size())) / 2, 17, White, name);
    SetTextColor(LightGrey);
    DrawYesNo(57, 15);
}

void DeleteHighlighted(ModuleSession& s) {
    if (RefusedAsReadOnly(s)) return;
    AskDeleteVariable(s);
    bool yes = ReadYesNo();
    SetTextColor(LightGrey);
    ModuleScreenHelp(s.Game);
    if (!yes) return;
    const TableChange change = DeleteVariable(s.Table, s.Game, s.List.Sel);
    s.List.Count = s.Table.VariableCount;
    if (PlaceListCursorAfterDelete(s.List)) DrawListFrame(); // blanks the row no longer in use
    if (change.SaveError) {
        ModuleErrorBox(ModuleMessage::ModuleNotSaved, 0, change.SaveError);
        ModuleScreenHelp(s.Game);
    }
}

// Why no listing was written, in the module's error box: an existing one is
// named with its folder, the start-up directory.
void ShowListingRefusal(const OpenGame& game, const ListingWrite& write) {
    if (write.Status == ListingStatus::AlreadyExists)
        ModuleErrorBox(ModuleMessage::ListingExists, 0, 0, HomeDirectory() + "\\" + ListingFileName(game));
    else ModuleErrorBox(ModuleMessage::ListingNotWritten, 0, write.DosError);
}

// A listing written is confirmed in its box until the next key.
void WriteListingCommand(ModuleSession& s) {
    if (s.Table.VariableCount > 0) {
        DrawHelpArea(Black, 51, "Write A Listing File");
        WriteAt(57, 16, "Writing File");
        WriteAt(56, 18, "Please wait...");
        const ListingWrite write = WriteListing(s.Game, s.Table);
        if (write.Status == ListingStatus::Written) {
            ShowNotice(s, {"Listing written: " + DisplayForm(ListingFileName(s.Game))});
            return;
        }
        ShowListingRefusal(s.Game, write);
    } else {
        ModuleErrorBox(ModuleMessage::NoVariables);
    }
    ModuleScreenHelp(s.Game);
}

void ClearWholeScreen() {
    SetTextBackground(Black);
    SetTextColor(LightGrey);
    SetWindow(1, 1, ScreenColumns, ScreenRows);
    ClearWindow();
}

// The tools open on the highlighted variable's first byte; afterwards the
// list is centred on the variable made last there, if any.
void EnterTools(ModuleSession& s) {
    ClearWholeScreen();
    const VariableRecord& record = s.Table.Records[s.List.Sel];
    const bool onVariable = s.Table.VariableCount > 0 && LiesInsideSaveFile(record, s.Game.SaveFileSize);
    ToolsSession tools{s.Game, s.Table, s.Cluster, onVariable ? int32_t(record.Offset) : 0};
    ToolsScreen(tools);

    LayOutFor(s, ShownRows());
    ClearWholeScreen();
    DrawListFrame();
    ModuleScreenHelp(s.Game);
    s.List.Count = s.Table.VariableCount;
    CentreListOn(s.List, tools.MadeVariable >= 0 ? tools.MadeVariable : s.List.Sel);
}

// The bar goes to the variable whose value changed, scrolling the list only
// when it is out of view.
void MoveBarTo(ModuleSession& s, int index) {
    ListCursor& list = s.List;
    if (index >= list.Top && index < list.Top + list.Shown)
        list.Sel = index;
    else
        CentreListOn(list, index);
}

std::string OffsetsText(const SaveWrite& write) {
    if (write.Count <= 1) return "OFFSET " + std::to_string(write.Offset) + ".";
    return "OFFSETS " + std::to_string(write.Offset) + " to " + std::to_string(write.Offset + write.Count - 1) + ".";
}

// The values the write touched are read again and the bar goes to the first
// variable among them; the change is confirmed with where it was, since it
// may have been made in the tools, out of sight.
void UndoOrRedo(ModuleSession& s, bool undo) {
    const SaveWrite write = undo ? UndoSaveWrite(s.Game) : RedoSaveWrite(s.Game);
    if (write.Status == WriteStatus::Written) {
        RefreshWrittenValues(s.Table, s.Game, write);
        if (const int first = FirstVariableIn(s.Table, write.Offset, write.Count); first >= 0) MoveBarTo(s, first);
        if (write.NotFlushed) return TellRefusedWrite(s, write); // done, but at risk: that comes first
        ShowNotice(s, {std::string(undo ? "Change undone at" : "Change redone at"), OffsetsText(write)});
        return;
    }
    TellRefusedWrite(s, write);
    ModuleScreenHelp(s.Game);
}

// Another program wrote the saved game file (or the second file): the
// values are read again and drawn at once, with a notice until the next key.
void FollowDiskChange(ModuleSession& s, const DiskChange& change) {
    if (change.Save || change.Second) {
        RereadValues(s.Table, s.Game);
        ShowNotice(s, {"The SAVED GAME FILE changed", "on disk: its values were", "read again."});
    }
    if (change.SaveGone)
        ShowNotice(s, {"The SAVED GAME FILE is gone", "from its folder: no change", "can be written to it."});
}

// The terminal went from 25 rows to 24 or back: the screen is drawn again
// whole in the other layout, the bar on the same variable.
void LayOutAgain(ModuleSession& s) {
    LayOutFor(s, ShownRows());
    ClearWholeScreen();
    DrawListFrame();
    ModuleScreenHelp(s.Game);
    s.NoticeShown = false;
    FitListCursorTo(s.List, ListRowsMax());
}

// The same while a dialog is open: the list and its frame follow at once;
// the help area, where the dialogs stand, is theirs until they close, and
// the whole screen is drawn again then (Rows still tells the old layout).
void FollowRowsUnderDialog(ModuleSession& s) {
    SetModuleSpareRow(ShownRows());
    FitListCursorTo(s.List, ListRowsMax());
    DrawListFrame();
    DrawModuleList(s);
}

void Undo(ModuleSession& s) { UndoOrRedo(s, true); }
void Redo(ModuleSession& s) { UndoOrRedo(s, false); }

// The commands by their keys (letters in either case), and whether they
// need a variable to work on; without one the key does nothing. The keys
// that move the bar come before the table.
struct ModuleKey {
    KeyName Key;
    bool NeedsVariable;
    void (*Command)(ModuleSession&);
};
constexpr ModuleKey ModuleKeys[] = {
    {ScanKey(ScanDel), true, DeleteHighlighted},
    {ScanKey(ScanAltP), false, WriteListingCommand},
    {CharKey(KeyEnter), false, ChangeValue},
    {LetterKey('M'), true, ModifyVariable},
    {LetterKey('T'), false, EnterTools},
    {LetterKey('Z'), false, Undo},
    {ScanKey(ScanAltBackspace), false, Undo},
    {LetterKey('Y'), false, Redo},
};

void DoModuleKey(ModuleSession& s, KeyEvent key) {
    if (s.NoticeShown) {
        ModuleScreenHelp(s.Game);
        s.NoticeShown = false;
    }
    if (IsExtended(key) && MoveListCursor(s.List, key.Scan)) return;
    const ModuleKey* command = KeyTableRow(ModuleKeys, key);
    if (command && (!command->NeedsVariable || s.Table.VariableCount > 0)) command->Command(s);
}
} // namespace

void ModuleScreen(OpenGame& game, ClusterStateRecord& cluster) {
    auto table = std::make_unique<VariableTable>();
    ModuleSession s{game, cluster, *table, ListCursor{}};
    if (EnterModuleScreen(s)) {
        FollowRowsWith following([&] { FollowRowsUnderDialog(s); });
        for (;;) {
            if (s.Rows != ShownRows()) LayOutAgain(s);
            DrawModuleList(s);
            DiskChange change;
            const KeyEvent key = ReadKeyEventChecking(WatchIntervalMs, [&] { return LookForDiskChange(game, change); });
            if (!IsKey(key)) {
                FollowDiskChange(s, change);
                continue;
            }
            if (key.Char == KeyEsc) break;
            DoModuleKey(s, key);
        }
    }
    game.Checksums.Values = {}; // it reads the table, which goes now
    CloseGameFiles(game);
}
