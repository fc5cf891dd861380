// What one key in the tools screen costs the terminal: the bytes sent to
// show the next picture, and the CPU time to compute and send them. The
// console is filled the way the tools screen fills it (offsets in white on
// cyan, bytes in light grey on black and some in light red or yellow, the
// cursor cell blinking on magenta, a brown scroll bar, the help window),
// over a synthetic save of zeros, small numbers, letters and high bytes.
// The terminal is a counting sink: a temporary file whose size is the count.
//
// The baseline, in the same run, is the drawing through curses that the
// back-end's own output replaced: every changed cell handed to curses in
// its colour pair (pairs from 1, so that none is pair 0), blanks in their
// neighbour's colours (DrawnRow), curses sending what differs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "CountingTerminal.h"
#include "Figures.h"
#include "ui/Console.h"
#include "text/Cp437.h"
#include "backend/TerminalDraw.h"

namespace {
constexpr int Rows = 17;
constexpr int Columns = 12;
constexpr int64_t SaveSize = 1 << 20;

uint8_t SaveByte(int64_t offset) {
    uint32_t h = static_cast<uint32_t>(offset) * 2654435761u;
    h ^= h >> 13;
    uint32_t kind = h % 100;
    if (kind < 40) return 0;
    if (kind < 65) return static_cast<uint8_t>((h >> 8) % 32);
    if (kind < 85) return static_cast<uint8_t>('A' + (h >> 8) % 26);
    return static_cast<uint8_t>(128 + (h >> 8) % 128);
}

// Variables every 50 bytes (numbers, light red) and every 70 (texts, yellow).
uint8_t MarkColour(int64_t offset) {
    if (offset % 50 < 4) return LightRed;
    if (offset % 70 < 6) return Yellow;
    return LightGrey;
}

void WriteAtIn(int x, int y, uint8_t attr, const std::string& text) {
    SetTextAttr(attr);
    GotoXY(x, y);
    WriteText(text);
}

void FillHelpWindow() {
    for (int y = 19; y <= 25; ++y) WriteAtIn(1, y, 0x1F, std::string(79, ' '));
    WriteAtIn(3, 20, 0x1E, "F)ind text, numeric or group value.        <INSERT> Cluster of variables.");
    WriteAtIn(3, 21, 0x1E, "M)ake a new VARIABLE.                      G)o to offset.");
    WriteAtIn(3, 22, 0x1E, "D)isplay width adjustment.                 A)lter a byte.");
}

// The tools screen with the view starting at top and the cursor at cursor.
void FillToolsScreen(int64_t top, int64_t cursor) {
    char text[32];
    WriteAtIn(1, 1, 0x1E, std::string(79, ' '));
    WriteAtIn(2, 1, 0x1E, "Dragon Saga");
    std::snprintf(text, sizeof text, "OFFSET=%lld", static_cast<long long>(cursor));
    WriteAtIn(34, 1, 0x1E, text + std::string(10, ' '));
    WriteAtIn(52, 1, 0x1E, "FILESIZE=1048576");
    WriteAtIn(70, 1, 0x1E, "SCREEN= 12");
    for (int r = 0; r < Rows; ++r) {
        const int y = r + 2;
        const int64_t start = top + int64_t(r) * Columns;
        std::snprintf(text, sizeof text, "%8lld", static_cast<long long>(start));
        WriteAtIn(1, y, 0x3F, std::string(text) + "\xCD\x10");
        for (int c = 0; c < Columns; ++c) {
            const int64_t offset = start + c;
            uint8_t attr = offset == cursor ? uint8_t(0xD0 | MarkColour(offset) | 0x80) : MarkColour(offset);
            std::snprintf(text, sizeof text, "%3d", SaveByte(offset));
            WriteAtIn(13 + 4 * c, y, attr, text);
            uint8_t glyph = SaveByte(offset);
            WriteAtIn(68 + c, y, attr, std::string(1, static_cast<char>(glyph == 0 || glyph == 7 || glyph == 8 || glyph == 10 || glyph == 13 ? ' ' : glyph)));
        }
        WriteAtIn(63, y, 0x60, "   ");
    }
    WriteAtIn(63, 2 + static_cast<int>(cursor * Rows / SaveSize), 0x6F, "\x11=\x10");
}

// The baseline: the console drawn through curses.
struct CursesDrawing {
    ScreenCell Shown[ScreenRows][ScreenColumns];
    bool ShownValid = false;

    // Pairs from 1 to 128: every text colour on every background.
    static short PairOf(const CellLook& look) {
        const int background = look.Background, foreground = look.Foreground;
        int dosBackground = 0, dosForeground = 0;
        for (int dos = 0; dos < 16; ++dos) {
            if (AnsiColour(dos) == background) dosBackground = dos;
            if (AnsiColour(dos) == foreground) dosForeground = dos;
        }
        return static_cast<short>(1 + dosBackground * 16 + dosForeground);
    }

    explicit CursesDrawing(CountingTerminal&) {
        start_color();
        assume_default_colors(COLOR_WHITE, COLOR_BLACK);
        for (int background = 0; background < 8; ++background)
            for (int foreground = 0; foreground < 16; ++foreground)
                init_pair(static_cast<short>(1 + background * 16 + foreground), AnsiColour(foreground),
                          AnsiColour(background));
    }

    void Draw() {
        ScreenCell row[ScreenColumns], drawn[ScreenColumns];
        for (int y = 0; y < ScreenRows; ++y) {
            for (int x = 0; x < ScreenColumns; ++x) row[x] = CellAt(x + 1, y + 1);
            DrawnRow(row, true, drawn);
            for (int x = 0; x < ScreenColumns; ++x) {
                ScreenCell& shown = Shown[y][x];
                if (ShownValid && drawn[x].Char == shown.Char && drawn[x].Attr == shown.Attr) continue;
                const CellLook look = LookOfAttribute(drawn[x].Attr, SixteenColours);
                wchar_t text[2] = {static_cast<wchar_t>(Cp437ToUnicode(drawn[x].Char)), 0};
                cchar_t wide;
                setcchar(&wide, text, look.Blink ? A_BLINK : A_NORMAL, PairOf(look), nullptr);
                mvwadd_wch(stdscr, y, x, &wide);
                shown = drawn[x];
            }
        }
        ShownValid = true;
        wnoutrefresh(stdscr);
        doupdate();
    }
};

// The view after key number n: PgDn moves a page, a view-sliding Right moves
// the view one byte.
struct KeyScript {
    int64_t Step;
    void Show(int64_t n) const {
        const int64_t top = (n * Step) % (SaveSize / 2);
        FillToolsScreen(top, top + 5);
    }
};

constexpr const char* TerminalType = "tmux-256color";

// The bytes per key over the keys of the script, and the CPU time of the
// drawing alone (the screen's own work is the same for both drawings).
template <typename Drawing>
void MeasureKeys(benchmark::State& state, const KeyScript& keys) {
    ConsoleReset();
    FillHelpWindow();
    CountingTerminal terminal(TerminalType);
    Drawing drawing(terminal);
    keys.Show(0);
    drawing.Draw();
    const int64_t before = terminal.Written();
    int64_t n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        keys.Show(++n);
        state.ResumeTiming();
        drawing.Draw();
    }
    state.counters["bytes/key"] = double(terminal.Written() - before) / double(n);
}

void BM_ToolsPgDnCursesBaseline(benchmark::State& state) { MeasureKeys<CursesDrawing>(state, {Rows * Columns}); }
void BM_ToolsPgDn(benchmark::State& state) { MeasureKeys<OwnDrawing>(state, {Rows * Columns}); }
void BM_ToolsRightCursesBaseline(benchmark::State& state) { MeasureKeys<CursesDrawing>(state, {1}); }
void BM_ToolsRight(benchmark::State& state) { MeasureKeys<OwnDrawing>(state, {1}); }

const FigureMeasure BytesPerKey{"bytes/key", "B", 1};
const FigureMeasure MicrosecondsOfCpu{"", "us", 1e6};
const bool PgDnBytes = AddFigure("bytes per tools PgDn", "BM_ToolsPgDn", "BM_ToolsPgDnCursesBaseline", BytesPerKey);
const bool PgDnCpu = AddFigure("CPU per tools PgDn", "BM_ToolsPgDn", "BM_ToolsPgDnCursesBaseline", MicrosecondsOfCpu);
const bool RightBytes = AddFigure("bytes per view-sliding Right", "BM_ToolsRight", "BM_ToolsRightCursesBaseline",
                                  BytesPerKey);
const bool RightCpu = AddFigure("CPU per view-sliding Right", "BM_ToolsRight", "BM_ToolsRightCursesBaseline",
                                MicrosecondsOfCpu);
} // namespace

BENCHMARK(BM_ToolsPgDnCursesBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ToolsPgDn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ToolsRightCursesBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ToolsRight)->Unit(benchmark::kMicrosecond);
