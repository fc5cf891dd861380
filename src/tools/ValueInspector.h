#pragma once
// The value inspector: in the tools screen's bottom window, in place of the
// help, every reading of the bytes at the cursor. It follows the cursor;
// Tab and Shift-Tab pick a reading, whose bytes the view marks; Enter writes
// a new value of it; M makes a variable of its type there.
#include "tools/ToolCommands.h"

// The inspector for the bytes the last draw of the view read; while split,
// the picked reading of both files and their difference on the bottom edge.
void DrawValueInspector(const ToolsSession& session);
// The bottom window as it stands: the inspector when open, else the help.
void DrawBottomWindow(const ToolsSession& session);

// I: opens the inspector, or brings the help back.
ToolOutcome ToggleInspector(ToolsSession& session);
// Esc while it is open: brings the help back.
void CloseInspector(ToolsSession& session);
// Tab and Shift-Tab, while it is open: the next or previous reading, round;
// the first Tab picks the first reading, the first Shift-Tab the last.
ToolOutcome PickNextReading(ToolsSession& session);
ToolOutcome PickPreviousReading(ToolsSession& session);
// Enter, while a reading is picked: asks for its new value and writes it at
// the cursor the way every change of the saved game file is written.
ToolOutcome ChangePickedReading(ToolsSession& session);
// M: a new variable at the cursor; while a reading is picked the type
// chooser opens on its type.
ToolOutcome MakeInspectedVariable(ToolsSession& session);
