// The byte view: the status line, and for each row its first offset, the
// bytes as numbers and as characters coloured by the variables they belong
// to, the scroll bar, and while split the second file's rows below.
#include <algorithm>
#include <cstring>

#include "game/ValueCodec.h"
#include "tools/ByteView.h"
#include "ui/ScreenKit.h"

namespace {
constexpr int OffsetColumn = 1;
constexpr int ScrollBarColumn = 63;
constexpr int FirstRowOfView = 2;

int NumberCellColumn(int col) { return 13 + 4 * col; } // col counted from 0
int CharCellColumn(int col) { return 68 + col; }

// What a cell shows at its character place: the byte as stored text is
// shown, so codes the console would act on, and the blank-looking 255,
// appear as a blank.
uint8_t CellGlyph(uint8_t byte) {
    const char c = static_cast<char>(byte);
    return static_cast<uint8_t>(DisplayForm(std::string_view(&c, 1))[0]);
}

constexpr uint8_t MarkForeground[] = {LightGrey, LightRed, Yellow};

void SetMarkColours(int mark) {
    const int variableMark = mark & ~InspectedMark;
    const bool cursor = variableMark >= CursorMark;
    SetTextColor(cursor ? MarkForeground[variableMark - CursorMark] + Blinking : MarkForeground[variableMark]);
    SetTextBackground(cursor ? Magenta : (mark & InspectedMark) ? Blue : Black);
}

int64_t RowStart(const ToolsView& view, int row) { return int64_t(view.ViewTop) + int64_t(row) * view.RowWidth; }

// The bytes of one screen: one read covering the first cell of the first row
// to the last shown cell of the last row, and on to the bytes the inspector
// reads from the cursor (the cursor is on screen), never past SaveFileSize.
void ReadViewGrid(const ToolsSession& session, DosFile& file, ViewGrid& grid, uint8_t (&cursorBytes)[InspectedBytes],
                  int& cursorBytesHeld) {
    const ToolsView& view = session.View;
    std::memset(grid, 0, sizeof grid);
    std::memset(cursorBytes, 0, sizeof cursorBytes);
    cursorBytesHeld = 0;
    const int64_t first = view.ViewTop;
    const int64_t cursor = int64_t(view.CursorOffset) - first;
    const int64_t span = std::max(int64_t(view.RowsShown - 1) * view.RowWidth + view.ColumnsShown,
                                  cursor + InspectedBytes);
    const int64_t count = std::min<int64_t>(span, int64_t(session.Game.SaveFileSize) - first);
    if (count <= 0) return;
    uint8_t buffer[(MaxRowsShown - 1) * 255 + MaxColumnsShown + InspectedBytes];
    const int64_t got = ReadBytesAt(file, first, buffer, count);
    for (int r = 0; r < view.RowsShown; ++r)
        for (int c = 0; c < view.ColumnsShown; ++c) {
            int64_t at = int64_t(r) * view.RowWidth + c;
            if (at < got) grid[r][c] = buffer[at];
        }
    cursorBytesHeld = static_cast<int>(std::clamp<int64_t>(got - cursor, 0, InspectedBytes));
    if (cursorBytesHeld > 0) std::memcpy(cursorBytes, buffer + cursor, size_t(cursorBytesHeld));
}

void DrawStatusLine(int y, std::string_view name) {
    SetTextBackground(Blue);
    SetTextColor(Yellow);
    ClearRect(1, y, 79, y);
    WriteAt(2, y, DisplayForm(name));
}

// A saved game file open for viewing only says so after the game's name,
// in the blank the design leaves before "OFFSET=" (one blank kept on either
// side): in full where it fits, else shortened; a name too long for either
// leaves it out.
void WriteReadOnlyMark(const ToolsSession& session, int offsetColumn) {
    if (!session.Game.SaveReadOnly) return;
    const int x = 2 + static_cast<int>(DisplayForm(session.Game.Game.GameName.Str()).size()) + 1;
    for (std::string_view word : {"READ-ONLY", "R/O"}) {
        if (x + static_cast<int>(word.size()) <= offsetColumn - 1) {
            WriteAt(x, 1, word);
            return;
        }
    }
}

// A size of ten digits (a file of 1 GB or more) would run into "SCREEN=":
// then OFFSET and FILESIZE each stand one column further left.
void DrawPrimaryStatusLine(const ToolsSession& session) {
    const int shift = session.Game.SaveFileSize >= 1'000'000'000 ? 1 : 0;
    DrawStatusLine(1, session.Game.Game.GameName.Str());
    WriteReadOnlyMark(session, 34 - shift);
    WriteAt(34 - shift, 1, "OFFSET=");
    WriteNumber(session.View.CursorOffset, 0);
    WriteAt(52 - shift, 1, "FILESIZE=");
    WriteNumber(session.Game.SaveFileSize, 0);
    WriteAt(70, 1, "SCREEN=");
    WriteNumber(session.View.RowWidth, 3);
}

// A row of the view on screen row y: its first offset, its cells, and the
// continuation marks of a row wider than the screen shows.
void DrawViewRow(const ToolsSession& session, int row, int y, const ViewGrid& grid, const CellMarkGrid& marks) {
    const ToolsView& view = session.View;
    const int64_t size = session.Game.SaveFileSize;
    const int64_t start = RowStart(view, row);
    SetTextBackground(Cyan);
    SetTextColor(White);
    GotoXY(OffsetColumn, y);
    WriteNumber(start, 8);
    WriteText("\xCD\x10");
    for (int c = 0; c < view.ColumnsShown; ++c) {
        if (start + c < size) {
            SetMarkColours(marks[row][c]);
            GotoXY(NumberCellColumn(c), y);
            WriteNumber(grid[row][c], 3);
            GotoXY(CharCellColumn(c), y);
            WriteChar(CellGlyph(grid[row][c]));
        } else {
            SetMarkColours(PlainByte);
            WriteAt(NumberCellColumn(c), y, "   ");
            WriteAt(CharCellColumn(c), y, " ");
        }
    }
    // A row that shows no byte of the file loses a mark an earlier view left.
    const bool continued = view.RowWidth > MaxColumnsShown && start < size;
    SetTextBackground(continued ? Red : Black);
    SetTextColor(continued ? LightBlue : LightGrey);
    const char* mark = continued ? "\xAF" : " ";
    WriteAt(61, y, mark);
    WriteAt(80, y, mark);
}

void DrawScrollBar(const ToolsSession& session) {
    const ToolsView& view = session.View;
    SetTextBackground(Brown);
    for (int r = 0; r < view.RowsShown; ++r) WriteAt(ScrollBarColumn, FirstRowOfView + r, "   ");
    SetTextColor(White);
    const int64_t perRow = int64_t(session.Game.SaveFileSize) / view.RowsShown + 1;
    WriteAt(ScrollBarColumn, static_cast<int>(view.CursorOffset / perRow) + FirstRowOfView, "\x11=\x10");
}

// Below the primary rows while split: the second file's name, then its rows
// at the same offsets with the primary file's marks.
void DrawSecondFile(ToolsSession& session, const CellMarkGrid& marks) {
    const int rows = session.View.RowsShown;
    ViewGrid second;
    ReadViewGrid(session, session.Game.SecondFile, second, session.View.SecondCursorBytes,
                 session.View.SecondCursorBytesHeld);
    DrawStatusLine(rows + 2, session.Game.SecondFileName);
    for (int r = 0; r < rows; ++r) DrawViewRow(session, r, rows + 3 + r, second, marks);
}
} // namespace

bool CursorCellOnScreen(const ToolsView& view) {
    const int64_t d = int64_t(view.CursorOffset) - view.ViewTop;
    return view.ViewTop >= 0 && view.CursorOffset >= 0 && d >= 0 && d % view.RowWidth < view.ColumnsShown &&
           d / view.RowWidth < view.RowsShown;
}

// The walk starts at the first variable that may reach into the view (none
// is longer than MaxTypeSize) and stops at the first that starts past it,
// which relies on the table being sorted by offset. A later variable paints
// over an earlier one where they overlap.
void MarkVariableCells(const ToolsSession& session, CellMarkGrid& marks) {
    const ToolsView& view = session.View;
    const VariableTable& table = session.Table;
    std::memset(marks, PlainByte, sizeof marks);
    const int64_t viewEnd = RowStart(view, view.RowsShown);
    const int64_t reach = int64_t(view.ViewTop) - MaxTypeSize;
    const VariableRecord* firstInReach =
        std::partition_point(table.Records, table.Records + table.VariableCount,
                             [&](const VariableRecord& v) { return int32_t(v.Offset) <= reach; });
    for (int i = int(firstInReach - table.Records); i < table.VariableCount; ++i) {
        const VariableRecord& v = table.Records[i];
        const int64_t first = int32_t(v.Offset);
        if (first >= viewEnd || first >= session.Game.SaveFileSize) break;
        const int64_t last = first + TypeSize(v.Type) - 1;
        const uint8_t mark = IsNumericType(v.Type) ? NumericByte : TextByte;
        for (int64_t p = std::max<int64_t>(first, view.ViewTop); p <= last; ++p) {
            const int64_t d = p - view.ViewTop;
            const int64_t row = d / view.RowWidth, col = d % view.RowWidth;
            if (row >= view.RowsShown) break;
            if (col < view.ColumnsShown) marks[row][col] = mark;
        }
    }
}

// The cells on screen that the inspector's picked reading spans from the
// cursor on.
void MarkInspectedCells(const ToolsSession& session, CellMarkGrid& marks) {
    const ToolsView& view = session.View;
    const InspectorState& inspector = session.Inspector;
    if (!inspector.Open || inspector.Picked < 0) return;
    const int span = ReadingSpan(ReadingAt(inspector.Picked), {view.CursorBytes, view.CursorBytesHeld});
    for (int64_t p = view.CursorOffset; p < int64_t(view.CursorOffset) + span; ++p) {
        const int64_t d = p - view.ViewTop;
        const int64_t row = d / view.RowWidth, col = d % view.RowWidth;
        if (row >= view.RowsShown) break;
        if (col < view.ColumnsShown) marks[row][col] |= InspectedMark;
    }
}

int ViewRowsFor(bool split) {
    const int rows = split ? SplitRowsShown : MaxRowsShown;
    return ShownRows() < ScreenRows ? rows - 1 : rows;
}

void DrawByteView(ToolsSession& session) {
    ToolsView& view = session.View;
    if (!CursorCellOnScreen(view)) {
        view.CursorOffset = 0;
        view.ViewTop = 0;
    }
    DrawPrimaryStatusLine(session);
    SetTextBackground(Black);
    SetTextColor(LightGrey);
    ReadViewGrid(session, session.Game.SaveFile, view.ViewBytes, view.CursorBytes, view.CursorBytesHeld);

    CellMarkGrid marks;
    MarkVariableCells(session, marks);
    const int64_t d = int64_t(view.CursorOffset) - view.ViewTop;
    marks[d / view.RowWidth][d % view.RowWidth] += CursorMark;
    MarkInspectedCells(session, marks);

    for (int r = 0; r < view.RowsShown; ++r) DrawViewRow(session, r, FirstRowOfView + r, view.ViewBytes, marks);
    if (session.Game.SplitScreen) DrawSecondFile(session, marks);
    DrawScrollBar(session);
    SetTextBackground(Black);
    SetTextColor(LightGrey);
}

// An empty file has no cursor cell to paint.
void HoldCursorCell(const ToolsSession& session) {
    const ToolsView& view = session.View;
    if (view.CursorOffset >= session.Game.SaveFileSize || !CursorCellOnScreen(view)) return;
    const uint8_t savedAttr = GetTextAttr();
    SetTextColor(White);
    SetTextBackground(Magenta);
    const int64_t d = int64_t(view.CursorOffset) - view.ViewTop;
    const int col = static_cast<int>(d % view.RowWidth), row = static_cast<int>(d / view.RowWidth);
    const int y = row + FirstRowOfView;
    GotoXY(NumberCellColumn(col), y);
    WriteNumber(view.ViewBytes[row][col], 3);
    GotoXY(CharCellColumn(col), y);
    WriteChar(CellGlyph(view.ViewBytes[row][col]));
    if (session.Game.SplitScreen) {
        WriteAt(NumberCellColumn(col), y + view.RowsShown + 1, "   ");
        WriteAt(CharCellColumn(col), y + view.RowsShown + 1, " ");
    }
    SetTextAttr(savedAttr);
}
