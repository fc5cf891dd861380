// The byte view: the status line, and for each row its first offset, the
// bytes as numbers and as characters coloured by the variables they belong
// to, the scroll bar, and while split the second file's rows below.
#include <algorithm>
#include <cstring>

#include "games/GameList.h"
#include "module/ValueCodec.h"
#include "module/VariableTable.h"
#include "tools/ByteView.h"
#include "tools/ToolsState.h"
#include "ui/LineEditor.h"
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
    SetTextColor(mark >= CursorMark ? MarkForeground[mark - CursorMark] + Blinking : MarkForeground[mark]);
    SetTextBackground(mark >= CursorMark ? Magenta : Black);
}

int64_t RowStart(int row) { return int64_t(Tools.ViewTop) + int64_t(row) * Tools.RowWidth; }

// The bytes of one screen: one read covering the first cell of the first row
// to the last shown cell of the last row, never past SaveFileSize.
void ReadViewGrid(DosFile& file, ViewGrid& grid) {
    std::memset(grid, 0, sizeof grid);
    const int64_t first = Tools.ViewTop;
    const int64_t span = int64_t(Tools.RowsShown - 1) * Tools.RowWidth + Tools.ColumnsShown;
    const int64_t count = std::min<int64_t>(span, int64_t(Module.SaveFileSize) - first);
    if (count <= 0) return;
    uint8_t buffer[(MaxRowsShown - 1) * 255 + MaxColumnsShown];
    const int64_t got = ReadBytesAt(file, first, buffer, count);
    for (int r = 0; r < Tools.RowsShown; ++r)
        for (int c = 0; c < Tools.ColumnsShown; ++c) {
            int64_t at = int64_t(r) * Tools.RowWidth + c;
            if (at < got) grid[r][c] = buffer[at];
        }
}

void DrawStatusLine(int y, std::string_view name) {
    SetTextBackground(Blue);
    SetTextColor(Yellow);
    ClearRect(1, y, 79, y);
    WriteAt(2, y, DisplayForm(name));
}

void DrawPrimaryStatusLine() {
    DrawStatusLine(1, Games.GameList[Games.CurrentGame].GameName.Str());
    WriteAt(34, 1, "OFFSET=");
    WriteNumber(Tools.CursorOffset, 0);
    WriteAt(52, 1, "FILESIZE=");
    WriteNumber(Module.SaveFileSize, 0);
    WriteAt(70, 1, "SCREEN=");
    WriteNumber(Tools.RowWidth, 3);
}

// A row of the view on screen row y: its first offset, its cells, and the
// continuation marks of a row wider than the screen shows.
void DrawViewRow(int row, int y, const ViewGrid& grid, const CellMarkGrid& marks) {
    const int64_t start = RowStart(row);
    SetTextBackground(Cyan);
    SetTextColor(White);
    GotoXY(OffsetColumn, y);
    WriteNumber(start, 8);
    WriteText("\xCD\x10");
    for (int c = 0; c < Tools.ColumnsShown; ++c) {
        if (start + c < Module.SaveFileSize) {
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
    const bool continued = Tools.RowWidth > MaxColumnsShown && start < Module.SaveFileSize;
    SetTextBackground(continued ? Red : Black);
    SetTextColor(continued ? LightBlue : LightGrey);
    const char* mark = continued ? "\xAF" : " ";
    WriteAt(61, y, mark);
    WriteAt(80, y, mark);
}

void DrawScrollBar() {
    SetTextBackground(Brown);
    for (int r = 0; r < Tools.RowsShown; ++r) WriteAt(ScrollBarColumn, FirstRowOfView + r, "   ");
    SetTextColor(White);
    const int64_t perRow = int64_t(Module.SaveFileSize) / Tools.RowsShown + 1;
    WriteAt(ScrollBarColumn, static_cast<int>(Tools.CursorOffset / perRow) + FirstRowOfView, "\x11=\x10");
}

// Below the primary rows while split: the second file's name, then its rows
// at the same offsets with the primary file's marks.
void DrawSecondFile(const CellMarkGrid& marks) {
    ViewGrid second;
    ReadViewGrid(Tools.SecondFile, second);
    DrawStatusLine(Tools.RowsShown + 2, Tools.SecondFileName);
    for (int r = 0; r < Tools.RowsShown; ++r) DrawViewRow(r, Tools.RowsShown + 3 + r, second, marks);
}
} // namespace

bool CursorCellOnScreen() {
    const int64_t d = int64_t(Tools.CursorOffset) - Tools.ViewTop;
    return Tools.ViewTop >= 0 && Tools.CursorOffset >= 0 && d >= 0 && d % Tools.RowWidth < Tools.ColumnsShown &&
           d / Tools.RowWidth < Tools.RowsShown;
}

// The walk stops at the first variable that starts past the view, which
// relies on the table being sorted by offset. A later variable paints over
// an earlier one where they overlap.
void MarkVariableCells(CellMarkGrid& marks) {
    std::memset(marks, PlainByte, sizeof marks);
    const int64_t viewEnd = RowStart(Tools.RowsShown);
    for (int i = 0; i < Module.VariableCount; ++i) {
        const VariableRecord& v = Module.Records[i];
        const int64_t first = int32_t(v.Offset);
        if (first >= viewEnd || first >= Module.SaveFileSize) break;
        const int64_t last = first + TypeSize(v.Type) - 1;
        const uint8_t mark = IsNumericType(v.Type) ? NumericByte : TextByte;
        for (int64_t p = std::max<int64_t>(first, Tools.ViewTop); p <= last; ++p) {
            const int64_t d = p - Tools.ViewTop;
            const int64_t row = d / Tools.RowWidth, col = d % Tools.RowWidth;
            if (row >= Tools.RowsShown) break;
            if (col < Tools.ColumnsShown) marks[row][col] = mark;
        }
    }
}

void DrawByteView() {
    // A cursor that has left the view goes back to the start rather than
    // being drawn out of place.
    if (!CursorCellOnScreen()) {
        Tools.CursorOffset = 0;
        Tools.ViewTop = 0;
    }
    DrawPrimaryStatusLine();
    SetTextBackground(Black);
    SetTextColor(LightGrey);
    ReadViewGrid(Module.SaveFile, Tools.ViewBytes);

    CellMarkGrid marks;
    MarkVariableCells(marks);
    const int64_t d = int64_t(Tools.CursorOffset) - Tools.ViewTop;
    marks[d / Tools.RowWidth][d % Tools.RowWidth] += CursorMark;

    for (int r = 0; r < Tools.RowsShown; ++r) DrawViewRow(r, FirstRowOfView + r, Tools.ViewBytes, marks);
    if (Tools.SplitScreen) DrawSecondFile(marks);
    DrawScrollBar();
    SetTextBackground(Black);
    SetTextColor(LightGrey);
}

// Paints the cursor cell steady while a command's dialog is open. An empty
// file has no cursor cell to paint.
void HoldCursorCell() {
    if (Tools.CursorOffset >= Module.SaveFileSize || !CursorCellOnScreen()) return;
    const uint8_t savedAttr = GetTextAttr();
    SetTextColor(White);
    SetTextBackground(Magenta);
    const int64_t d = int64_t(Tools.CursorOffset) - Tools.ViewTop;
    const int col = static_cast<int>(d % Tools.RowWidth), row = static_cast<int>(d / Tools.RowWidth);
    const int y = row + FirstRowOfView;
    GotoXY(NumberCellColumn(col), y);
    WriteNumber(Tools.ViewBytes[row][col], 3);
    GotoXY(CharCellColumn(col), y);
    WriteChar(CellGlyph(Tools.ViewBytes[row][col]));
    if (Tools.SplitScreen) {
        WriteAt(NumberCellColumn(col), y + Tools.RowsShown + 1, "   ");
        WriteAt(CharCellColumn(col), y + Tools.RowsShown + 1, " ");
    }
    SetTextAttr(savedAttr);
}
