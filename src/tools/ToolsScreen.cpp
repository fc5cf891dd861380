// The tools screen: the byte view of the saved game file, the cursor keys and
// the tool commands, each a modal dialog in the bottom band.
#include "tools/ToolsScreen.h"

#include <algorithm>

#include "tools/ByteView.h"
#include "tools/CursorKeys.h"
#include "tools/ShowToolError.h"
#include "tools/SplitScreen.h"
#include "tools/ToolCommands.h"
#include "tools/ToolsHelp.h"
#include "tools/ValueInspector.h"
#include "game/WatchFiles.h"
#include "ui/Console.h"

ToolsSession::ToolsSession(OpenGame& game, VariableTable& table, ClusterStateRecord& cluster, int32_t cursorOffset)
    : Game(game), Table(table), Cluster(cluster) {
    View.CursorOffset = cursorOffset;
    View.RowsShown = ViewRowsFor(game.SplitScreen);
    KeepCursorInView(*this);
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

// The command keys (letters in either case), the command, and whether the
// cursor is brought into view after it did its work. Tab, Shift-Tab and
// Enter act only while the inspector is open.
struct ToolKey {
    KeyName Key;
    ToolOutcome (*Command)(ToolsSession&);
    bool KeepsCursorInView;
};
constexpr ToolKey ToolKeys[] = {
    {LetterKey('F'), FindValue, true},
    {LetterKey('R'), RepeatSearch, true},
    {LetterKey('M'), MakeInspectedVariable, false},
    {ScanKey(ScanIns), MakeVariableCluster, false},
    {LetterKey('D'), ChangeScreenWidth, true},
    {LetterKey('G'), GotoOffset, true},
    {LetterKey('A'), AlterByte, false},
    {LetterKey('Z'), UndoWrite, true},
    {ScanKey(ScanAltBackspace), UndoWrite, true},
    {LetterKey('Y'), RedoWrite, true},
    {LetterKey('S'), Split, false},
    {LetterKey('U'), Unsplit, false},
    {LetterKey('C'), CompareFiles, true},
    {LetterKey('V'), ValueChanges, true},
    {LetterKey('K'), ChecksumWindow, false},
    {LetterKey('I'), ToggleInspector, false},
    {CharKey(KeyTab), PickNextReading, false},
    {ScanKey(ScanShiftTab), PickPreviousReading, false},
    {CharKey(KeyEnter), ChangePickedReading, false},
};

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
    ShowToolError(ToolError::SecondFileUnreadable, session);
    DrawToolsHelp(false);
}

// Another program wrote the files: the values are read again, the cursor
// kept inside the file as it is now, and the view drawn at once. Returns
// whether a notice now stands in the help band.
bool FollowDiskChange(ToolsSession& session, const DiskChange& change) {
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
    else if (change.Permission) {
        DrawByteView(session); // the title row tells it too
        ShowToolNotice({session.Game.SaveReadOnly ? "The SAVED GAME FILE is read-only now: its bytes can be viewed, not changed."
                                                  : "The SAVED GAME FILE may be written now: its bytes can be changed again."});
    }
    return AnyChange(change);
}

// The whole screen laid out for the rows the terminal shows: cleared, and
// the help or the inspector drawn; returns the rows.
int DrawWholeToolsScreen(ToolsSession& session) {
    const int rows = LayOutTools(session);
    SetTextBackground(Black);
    SetTextColor(LightGrey);
    ClearWindow();
    DrawBottomWindow(session);
    return rows;
}

// The rows changed while a dialog is open in the bottom band: the view
// above it follows at once; the band is the dialog's until it closes, and
// the whole screen is drawn again then.
void FollowRowsUnderDialog(ToolsSession& session) {
    LayOutTools(session);
    SetTextBackground(Black);
    ClearRect(1, 1, ScreenColumns, ToolsSpareRow);
    DrawByteView(session);
    HoldCursorCell(session);
}

bool IsCursorKeyEvent(KeyEvent key) { return IsExtended(key) && IsCursorKey(key.Scan); }

// A key that changes nothing: a cursor key that cannot move the cursor
// (Home on offset 0, PgDn on the last page), or a key that is no command
// (Esc is one: it leaves, or closes the inspector).
bool ChangesNothing(const ToolsSession& session, KeyEvent key) {
    if (key.Char == KeyEsc) return false;
    if (IsCursorKeyEvent(key)) {
        const CursorView now = CursorViewOf(session), moved = MoveCursor(now, key.Scan);
        return moved.CursorOffset == now.CursorOffset && moved.ViewTop == now.ViewTop;
    }
    return KeyTableRow(ToolKeys, key) == nullptr;
}

void DoToolsKey(ToolsSession& session, KeyEvent key) {
    if (IsCursorKeyEvent(key)) {
        SetCursorView(session, MoveCursor(CursorViewOf(session), key.Scan));
        return;
    }
    if (const ToolKey* command = KeyTableRow(ToolKeys, key)) RunCommand(session, *command);
}
} // namespace

// A notice of a change on disk stands in place of the help until the next
// key; a terminal that went from 25 rows to 24 or back has the screen drawn
// again whole. A key that changes nothing leaves the view as it is drawn:
// it is neither read nor formatted again.
void ToolsScreen(ToolsSession& session) {
    session.View.ColumnsShown = std::min(session.View.RowWidth, MaxColumnsShown);
    int laidOut = DrawWholeToolsScreen(session);
    FollowRowsWith following([&] { FollowRowsUnderDialog(session); });
    if (session.Game.SplitScreen) ReopenSplit(session);
    bool noticeShown = false;
    bool viewDrawn = false;
    for (;;) {
        if (ShownRows() != laidOut) {
            laidOut = DrawWholeToolsScreen(session);
            noticeShown = false;
            viewDrawn = false;
        }
        if (!viewDrawn) {
            DrawByteView(session);
            if (session.Inspector.Open && !noticeShown) DrawValueInspector(session);
        }
        viewDrawn = false;
        DiskChange change;
        const DiskWatchWait wait = PrepareDiskWatch(session.Game);
        const KeyEvent key = ReadKeyEventWatching(wait.Descriptor, wait.TickMs,
                                                  [&] { return LookForDiskChange(session.Game, change); });
        if (!IsKey(key)) {
            noticeShown = FollowDiskChange(session, change) || noticeShown;
            continue;
        }
        if (noticeShown) DrawBottomWindow(session);
        if (ChangesNothing(session, key)) {
            viewDrawn = !noticeShown;
            noticeShown = false;
            continue;
        }
        noticeShown = false;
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
