#pragma once
// The Edit Variable dialog of the module screen, in its help area: a
// variable's name, offset and type in three steps.
#include "game/VariableTable.h"
#include "ui/ScreenKit.h"

// How the dialog ended. Changed tells, when it is Done, whether anything
// new was entered (the variable then holds it).
struct VariableEdit {
    Outcome How;
    bool Changed;
};
// Edits the variable in place; a cancelled or refused edit leaves it as it
// was. The accepted definition lies wholly inside a file of saveFileSize.
VariableEdit EditVariableDialog(VariableRecord& variable, int32_t saveFileSize);
