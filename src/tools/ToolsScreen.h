#pragma once
// The tools screen: the saved game file byte by byte, and the commands that
// find values, compare two files and make variables.
#include "tools/ToolsState.h"

// Runs until the user leaves with Esc.
void ToolsScreen(ToolsSession& session);

// The rows of the byte view (of each half while split): one fewer on a
// 24-row terminal, which then leaves out row 18, the row under the view.
int ViewRowsFor(bool split);
