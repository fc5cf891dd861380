// What one key in the tools screen costs the terminal: the bytes curses
// sends to show the next picture, and the CPU time to compute and send them.
// The console is filled the way the tools screen fills it (offsets in white
// on cyan, bytes in light grey on black and some in light red or yellow, the
// cursor cell blinking on magenta, a brown scroll bar, the help window), over
// a synthetic save of zeros, small numbers, letters and high bytes. Curses
// writes to a counting sink: a temporary file whose size is the count.
//
// The baseline, in the same run, is the drawing before this one: every cell
// in its colour pair, light grey on black in pair 0, blanks in their own
// colours. Each new-drawing case prints its bytes per key beside the
// baseline's over the same keys, and their ratio.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <string>

#include "ui/Console.h"
#include "ui/Cp437.h"
#include "ui/TerminalDraw.h"

namespace {
constexpr int Rows = 17;
constexpr int Columns = 12;
constexpr int64_t SaveSize = 1 << 20;
constexpr const char* TerminalType = "tmux-256color";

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

// A curses screen that writes to a temporary file.
struct CountingTerminal {
    FILE* Sink;
    FILE* Input;
    SCREEN* Screen;

    CountingTerminal() {
        std::setlocale(LC_ALL, "C.UTF-8");
        Sink = std::tmpfile();
        Input = std::fopen("/dev/null", "r");
        Screen = newterm(TerminalType, Sink, Input);
        set_term(Screen);
        leaveok(stdscr, TRUE);
        curs_set(0);
    }
    ~CountingTerminal() {
        set_term(Screen);
        endwin();
        delscreen(Screen);
        std::fclose(Sink);
        std::fclose(Input);
    }
    int64_t Written() const {
        struct stat st{};
        fstat(fileno(Sink), &st);
        return st.st_size;
    }
};

// The drawing before this one, kept as the baseline.
struct BaselinePicture {
    ScreenCell Shown[ScreenRows][ScreenColumns];
    bool ShownValid = false;
};

void PrepareBaselineColours() {
    start_color();
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    for (int background = 0; background < 8; ++background)
        for (int foreground = 0; foreground < 16; ++foreground) {
            short pair = ColourPairFor(foreground, background, SixteenColours, PairNumbering::FromZero);
            if (pair != 0) init_pair(pair, AnsiColour(foreground), AnsiColour(background));
        }
}

void DrawBaseline(BaselinePicture& picture) {
    for (int y = 0; y < ScreenRows; ++y)
        for (int x = 0; x < ScreenColumns; ++x) {
            ScreenCell cell = CellAt(x + 1, y + 1);
            ScreenCell& shown = picture.Shown[y][x];
            if (picture.ShownValid && cell.Char == shown.Char && cell.Attr == shown.Attr) continue;
            CellLook look = LookOfAttribute(cell.Attr, SixteenColours, PairNumbering::FromZero);
            wchar_t text[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.Char)), 0};
            cchar_t wide;
            setcchar(&wide, text, look.Blink ? A_BLINK : A_NORMAL, look.Pair, nullptr);
            mvwadd_wch(stdscr, y, x, &wide);
            shown = cell;
        }
    picture.ShownValid = true;
    wnoutrefresh(stdscr);
    doupdate();
}

struct NewDrawing {
    TerminalPicture Picture{};
    NewDrawing() {
        Picture.Unicode = true;
        PrepareColours(Picture);
    }
    void Draw() {
        DrawCells(Picture, PlaceConsole(ScreenColumns, ScreenRows));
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

template <typename Drawing>
double BytesPerKey(Drawing& drawing, CountingTerminal& terminal, const KeyScript& keys, int64_t count) {
    keys.Show(0);
    drawing.Draw();
    const int64_t before = terminal.Written();
    for (int64_t n = 1; n <= count; ++n) {
        keys.Show(n);
        drawing.Draw();
    }
    return double(terminal.Written() - before) / double(count);
}

struct BaselineDrawing {
    BaselinePicture Picture;
    BaselineDrawing() { PrepareBaselineColours(); }
    void Draw() { DrawBaseline(Picture); }
};

template <typename Drawing>
void MeasureKeys(benchmark::State& state, const KeyScript& keys, bool withBaseline) {
    ConsoleReset();
    FillHelpWindow();
    double baseline = 0;
    if (withBaseline) {
        CountingTerminal terminal;
        BaselineDrawing drawing;
        baseline = BytesPerKey(drawing, terminal, keys, 200);
    }
    CountingTerminal terminal;
    Drawing drawing;
    keys.Show(0);
    drawing.Draw();
    const int64_t before = terminal.Written();
    int64_t n = 0;
    for (auto _ : state) {
        state.PauseTiming(); // the screen's own work, the same for both drawings
        keys.Show(++n);
        state.ResumeTiming();
        drawing.Draw();
    }
    const double bytes = double(terminal.Written() - before) / double(n);
    state.counters["bytes/key"] = bytes;
    if (withBaseline) {
        state.counters["baseline bytes/key"] = baseline;
        state.counters["bytes ratio"] = bytes / baseline;
    }
}

void BM_ToolsPgDnBaseline(benchmark::State& state) { MeasureKeys<BaselineDrawing>(state, {Rows * Columns}, false); }
void BM_ToolsPgDn(benchmark::State& state) { MeasureKeys<NewDrawing>(state, {Rows * Columns}, true); }
void BM_ToolsRightBaseline(benchmark::State& state) { MeasureKeys<BaselineDrawing>(state, {1}, false); }
void BM_ToolsRight(benchmark::State& state) { MeasureKeys<NewDrawing>(state, {1}, true); }
} // namespace

BENCHMARK(BM_ToolsPgDnBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ToolsPgDn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ToolsRightBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ToolsRight)->Unit(benchmark::kMicrosecond);
