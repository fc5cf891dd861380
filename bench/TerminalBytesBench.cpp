// What one key in the tools screen costs the terminal: the bytes sent to
// show the next picture, and the CPU time to compute and send them. The
// console is filled the way the tools screen fills it (offsets in white on
// cyan, bytes in light grey on black and some in light red or yellow, the
// cursor cell blinking on magenta, a brown scroll bar, the help window),
// over a synthetic save of zeros, small numbers, letters and high bytes.
// The terminal is a counting sink: a temporary file whose size is the count.
// These are the drawing's own cost, without a baseline: the figures of a
// key against a peer program are measured end to end (PacedKeysBench).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "CountingTerminal.h"
#include "ScratchFiles.h"
#include "ui/Console.h"
#include "backend/TerminalDraw.h"

namespace {
constexpr int Rows = 17;
constexpr int Columns = 12;
constexpr int64_t SaveSize = 1 << 20;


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
            std::snprintf(text, sizeof text, "%3d", MixedSaveByte(offset));
            WriteAtIn(13 + 4 * c, y, attr, text);
            uint8_t glyph = MixedSaveByte(offset);
            WriteAtIn(68 + c, y, attr, std::string(1, static_cast<char>(glyph == 0 || glyph == 7 || glyph == 8 || glyph == 10 || glyph == 13 ? ' ' : glyph)));
        }
        WriteAtIn(63, y, 0x60, "   ");
    }
    WriteAtIn(63, 2 + static_cast<int>(cursor * Rows / SaveSize), 0x6F, "\x11=\x10");
}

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
// drawing alone.
void MeasureKeys(benchmark::State& state, const KeyScript& keys) {
    ConsoleReset();
    FillHelpWindow();
    CountingTerminal terminal(TerminalType);
    OwnDrawing drawing(terminal);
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

void BM_ToolsPgDn(benchmark::State& state) { MeasureKeys(state, {Rows * Columns}); }
void BM_ToolsRight(benchmark::State& state) { MeasureKeys(state, {1}); }
} // namespace

BENCHMARK(BM_ToolsPgDn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ToolsRight)->Unit(benchmark::kMicrosecond);
