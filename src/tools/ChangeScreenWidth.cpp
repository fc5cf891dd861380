// D)isplay width: the number of bytes in a row of the byte view.
#include <algorithm>

#include "tools/ToolCommands.h"
#include "tools/ToolDialog.h"

namespace {
constexpr int DefaultRowWidth = 12;

ToolOutcome AskScreenWidth(ToolsSession& session) {
    DrawToolDialog(24, "Change Screen Width");
    WriteAt(3, 21, "Enter new SCREEN WIDTH.  Range is 2-255.  Default SCREEN WIDTH is 12.");
    const NumberAnswer width = AskNumberIn({3, 23, 3, "12", 2, 255}, session);
    if (width.How != Outcome::Done) return width.How;
    session.View.RowWidth = static_cast<int>(width.Value.value_or(DefaultRowWidth));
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
