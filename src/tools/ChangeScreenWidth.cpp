// D)isplay width: the number of bytes in a row of the byte view.
#include <algorithm>

#include "tools/ShowToolError.h"
#include "tools/ToolCommands.h"
#include "tools/ToolDialog.h"
#include "ui/LineEditor.h"

namespace {
ToolOutcome AskScreenWidth(ToolsSession& session) {
    DrawToolDialog(24, "Change Screen Width");
    WriteAt(3, 21, "Enter new SCREEN WIDTH.  Range is 2-255.  Default SCREEN WIDTH is 12.");
    const NumberEntry entry = EditNumber(3, 23, 3, "12");
    if (entry.How == NumberEntry::Cancelled) return Outcome::Cancelled;
    if (entry.How == NumberEntry::Empty) {
        session.View.RowWidth = 12;
    } else {
        if (entry.How == NumberEntry::NotANumber || entry.Value < 2 || entry.Value > 255)
            return RefuseToolInput(ToolError::InvalidValue, session);
        session.View.RowWidth = entry.Value;
    }
    ClearRect(1, 2, 80, session.View.RowsShown + 1);
    return {};
}
} // namespace

// An empty entry (also Enter on the offered 12) means the default width.
// The view is not realigned: the new rows start at ViewTop. The rows of the
// old width are wiped whatever the answer.
ToolOutcome ChangeScreenWidth(ToolsSession& session) {
    const ToolOutcome outcome = AskScreenWidth(session);
    session.View.ColumnsShown = std::min(session.View.RowWidth, MaxColumnsShown);
    SetTextBackground(Black);
    SetTextColor(LightGrey);
    ClearRect(1, 1, 80, 18);
    return outcome;
}
