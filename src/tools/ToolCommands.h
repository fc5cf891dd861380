#pragma once
// The tools screen's commands. Each is a modal dialog in the bottom band
// that takes the session it works on and says how it ended; the commands
// that move the cursor (Find, Compare, Goto) say where to.
#include <cstdint>
#include <optional>

#include "tools/ToolsState.h"
#include "ui/ScreenKit.h"

struct ToolOutcome {
    ToolOutcome() = default;
    ToolOutcome(Outcome how) : How(how) {} // NOLINT: an outcome alone moves no cursor
    ToolOutcome(Outcome how, int32_t cursor) : How(how), Cursor(cursor) {}

    Outcome How = Outcome::Done;
    std::optional<int32_t> Cursor; // the cursor's new offset
};

ToolOutcome FindValue(ToolsSession& session);
// R: the last search of F or V again, from the cursor on; nothing before
// either has searched.
ToolOutcome RepeatSearch(ToolsSession& session);
ToolOutcome RepeatFind(ToolsSession& session);
ToolOutcome RepeatValueChanges(ToolsSession& session);
ToolOutcome MakeVariable(ToolsSession& session);
ToolOutcome MakeVariableCluster(ToolsSession& session);
ToolOutcome ChangeScreenWidth(ToolsSession& session);
ToolOutcome GotoOffset(ToolsSession& session);
ToolOutcome AlterByte(ToolsSession& session);
// What a write of the saved game file that was not made tells the user;
// Done when it was written.
Outcome TellRefusedWrite(ToolsSession& session, const SaveWrite& write);
// Z (or Alt-Backspace) and Y: the last change of the saved game file taken
// back, or made again; the cursor goes to its bytes.
ToolOutcome UndoWrite(ToolsSession& session);
ToolOutcome RedoWrite(ToolsSession& session);
ToolOutcome CompareFiles(ToolsSession& session);
// K)sums: the checksum rules window.
ToolOutcome ChecksumWindow(ToolsSession& session);
ToolOutcome ValueChanges(ToolsSession& session);
// Split and Unsplit redraw the whole tools screen.
ToolOutcome Split(ToolsSession& session);
ToolOutcome Unsplit(ToolsSession& session);
