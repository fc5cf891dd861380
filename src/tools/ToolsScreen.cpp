// The tools screen: the byte view of the saved game file, the cursor keys and
// the tool commands, each a modal dialog in the bottom band.
#include "tools/ToolsScreen.h"

#include <algorithm>

#include "tools/ByteView.h"
#include "tools/CursorKeys.h"
#include "tools/FindMatcher.h"
#include "tools/ShowToolError.h"
#include "tools/SplitScreen.h"
#include "tools/ToolCommands.h"
#include "tools/ToolsHelp.h"
#include "tools/ValueInspector.h"
#include "game/WatchFiles.h"

ToolsSession::ToolsSession(OpenGame& game, VariableTable& table, ClusterStateRecord& cluster, int32_t cursorOffset)
    : Game(game), Table(table), Cluster(cluster) {
    View.CursorOffset = cursorOffset;
    View.RowsShown = ViewRowsFor(game.SplitScreen);
    KeepCursorInView(*this);
}

int ViewRowsFor(bool split) {
    const int rows = split ? SplitRowsShown : MaxRowsShown;
    return ShownRows() < ScreenRows ? rows - 1 : rows;
}

namespace {
constexpr int ToolsSpareRow = MaxRowsShown + 1; // under the view, blank while it is one row shorter

// Lays the screen out for the rows the terminal shows, and returns them.
int LayOutTools(ToolsSession& session) {
    const int rows = ShownRows();
    SetSpareRow(rows < ScreenRows ? ToolsSpareRow : 0);
    session.View.RowsShown = ViewRowsFor(session.Game.SplitScreen);
    KeepCursorInView(session);
    return rows;
}

// The command keys: a letter (either case), Tab or Enter, or an extended key;
// the command, and whether the cursor is brought into view after it did its
// work. Tab, Shift-Tab and Enter act only while the inspector is open.
struct ToolKey {
    char Letter;
    uint8_t Scan;
    ToolOutcome (*Command)(ToolsSession&);
    bool KeepsCursorInView;
};
constexpr ToolKey ToolKeys[] = {
    {'F', 0, FindValue, true},
    {'M', 0, MakeInspectedVariable, false},
    {0, ScanIns, MakeVariableCluster, false},
    {'D', 0, ChangeScreenWidth, true},
    {'G', 0, GotoOffset, true},
    {'A', 0, AlterByte, false},
    {'Z', 0, UndoWrite, true},
    {0, ScanAltBackspace, UndoWrite, true},
    {'Y', 0, RedoWrite, true},
    {'S', 0, Split, false},
    {'U', 0, Unsplit, false},
    {'C', 0, CompareFiles, true},
    {'V', 0, ValueChanges, true},
    {'I', 0, ToggleInspector, false},
    {KeyTab, 0, PickNextReading, false},
    {0, ScanShiftTab, PickPreviousReading, false},
    {KeyEnter, 0, ChangePickedReading, false},
};

const ToolKey* CommandOfKey(KeyEvent key) {
    for (const ToolKey& k : ToolKeys)
        if (IsExtended(key) ? k.Scan == key.Scan : k.Letter != 0 && k.Letter == FoldLetter(key.Char)) return &k;
    return nullptr;
}

// A command that was cancelled or refused its input leaves the view where it
// was; the help window comes back over the dialog either way.
void RunCommand(ToolsSession& session, const ToolKey& key) {
    const ToolOutcome outcome = key.Command(session);
    if (outcome.Cursor) session.View.CursorOffset = *outcome.Cursor;
    if (key.KeepsCursorInView && outcome.How == Outcome::Done) KeepCursorInView(session);
    DrawBottomWindow(session);
}

// The second file of a split left on by an earlier visit is opened afresh;
// one that has gone or become unreadable meanwhile unsplits the screen, and
// the user is told so over the single view.
void ReopenSplit(ToolsSession& session) {
    if (ReopenSecondFile(session)) return;
    ClearWindow();
    DrawByteView(session);
    ShowToolError(SecondFileUnreadable, session);
    DrawToolsHelp(false);
}

// Another program wrote the files: the values are read again, the cursor
// kept inside the file as it is now, and the view drawn at once.
void FollowDiskChange(ToolsSession& session, const DiskChange& change) {
    if (change.Save || change.Second) {
        RereadValues(session.Table, session.Game);
        ToolsView& view = session.View;
        if (view.CursorOffset >= session.Game.SaveFileSize) view.CursorOffset = std::max(session.Game.SaveFileSize - 1, 0);
        KeepCursorInView(session);
        DrawByteView(session);
        ShowToolNotice({change.Save ? "The SAVED GAME FILE changed on disk: it was read again."
                                    : "The second file changed on disk: it was read again."});
    }
    if (change.SaveGone) ShowToolNotice({"The SAVED GAME FILE is gone from its folder: no change can be written to it."});
}

// Waits for a key while watching the files; a notice of a change stays until
// the key comes. NoKey when the terminal's rows changed.
KeyEvent ReadToolsKey(ToolsSession& session) {
    const int rows = ShownRows();
    for (bool notice = false;; notice = true) {
        DiskChange change;
        const KeyEvent key = WaitForKeyWatchingFiles(session.Game, change);
        if (IsKey(key)) {
            if (notice) DrawBottomWindow(session);
            return key;
        }
        FollowDiskChange(session, change);
        if (ShownRows() != rows) return NoKey;
    }
}

void DoToolsKey(ToolsSession& session, KeyEvent key) {
    if (IsExtended(key) && IsCursorKey(key.Scan)) {
        SetCursorView(session, MoveCursor(CursorViewOf(session), key.Scan));
        return;
    }
    if (const ToolKey* command = CommandOfKey(key)) RunCommand(session, *command);
    // Other keys only redraw.
}
} // namespace

void ToolsScreen(ToolsSession& session) {
    session.View.ColumnsShown = std::min(session.View.RowWidth, MaxColumnsShown);
    int laidOut = LayOutTools(session);
    SetTextBackground(Black);
    SetTextColor(LightGrey);
    ClearWindow();
    DrawBottomWindow(session);
    if (session.Game.SplitScreen) ReopenSplit(session);
    for (;;) {
        if (ShownRows() != laidOut) {
            // The terminal went from 25 rows to 24 or back: drawn again whole.
            laidOut = LayOutTools(session);
            SetTextBackground(Black);
            SetTextColor(LightGrey);
            ClearWindow();
            DrawBottomWindow(session);
        }
        DrawByteView(session);
        if (session.Inspector.Open) DrawValueInspector(session);
        const KeyEvent key = ReadToolsKey(session);
        if (!IsKey(key)) continue;
        HoldCursorCell(session);
        if (key.Char == KeyEsc && session.Inspector.Open) {
            CloseInspector(session);
            DrawBottomWindow(session);
            continue;
        }
        if (key.Char == KeyEsc) break;
        DoToolsKey(session, key);
    }
}
