#pragma once
// Pieces of the module editor that the module screen and the tools share:
// the Edit Variable dialog, the type chooser and the module's error box.
#include <string>

// Edits Module.EditedVariable in place; LastKey.Char is 27 on cancel or refusal.
// On success Module.ModuleChanged tells whether anything new was entered.
void EditVariableDialog();
// The 25 types as a scrolling list; returns the chosen code (LastKey.Char 27:
// cancelled, and the result is the code it opened on).
int ChooseType(int x, int y, int rows, int initialCode);

// The chooser's arithmetic, apart from the drawing. Entries are numbered
// 1..25 in the order -4..20.
constexpr int TypeEntries = 25;
int TypeEntryOf(int code);          // 0 when the code has no entry
int TypeCodeOf(int entry);
std::string TypeEntryText(int entry); // 27 characters
struct TypeChooserState {
    int Top;      // entry on the first row
    int Selected; // highlighted entry
    int Rows;
};
TypeChooserState OpenTypeChooser(int rows, int initialCode);
int PositionMarkRow(const TypeChooserState& chooser); // 0-based row of the mark
// Home, Up, PgUp, End, Down and PgDn by scan code; other keys change nothing.
void MoveTypeChooser(TypeChooserState& chooser, int scan);

// Message n in the red box of the module screen; waits for one key.
// 1..5 are the editor's refusals; the others say why a game cannot be opened.
void ModuleErrorBox(int n);
constexpr int ModuleTooLongMessage = 6;
constexpr int ModulePartialRecordMessage = 7;
constexpr int SaveFileTooLargeMessage = 8;
