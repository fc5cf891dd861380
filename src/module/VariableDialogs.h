#pragma once
// Pieces of the module editor that the module screen and the tools share:
// the Edit Variable dialog, the type chooser and the module's error box.
#include <string>

extern std::string EntryText;  // a 20-wide field's text (names, new values)
extern std::string NumberText; // a short number field's text (offsets, widths)

void ResetVariableDialogState();

// Edits Module.EditedVariable in place; KeyEvent.Char is 27 on cancel or refusal.
void EditVariableDialog();
// The 25 types as a scrolling list; returns the chosen code (KeyEvent.Char 27: cancelled).
int ChooseType(int x, int y, int rows, int initialCode);
// Message n (1..5) in the red box of the module screen; waits for one key.
void ModuleErrorBox(int n);
