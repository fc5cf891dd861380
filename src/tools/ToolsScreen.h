#pragma once
// The tools screen: the saved game file byte by byte, and the commands that
// find values, compare two files and make variables.
#include "tools/ToolsState.h"

// Runs until the user leaves with Esc.
void ToolsScreen(ToolsSession& session);
