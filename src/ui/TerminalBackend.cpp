// The terminal back-end: shows the console's 80 x 25 cells at the top left of
// a real terminal through ncursesw, and turns the terminal's keys into PC
// keys. The screen is drawn when the program waits for a key, and now and
// then while it scans and only asks whether a key is waiting.
#include <curses.h>
#include <langinfo.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "ui/Console.h"
#include "ui/ConsoleBackend.h"
#include "ui/Cp437.h"
#include "ui/Keys.h"
#include "ui/TerminalColours.h"
#include "ui/TerminalKeys.h"
#include "ui/TerminalRestore.h"

namespace {
constexpr int EscDelayMs = 25;              // after this, an Esc alone is the Esc key
constexpr long DrawIntervalNs = 33'000'000; // during a scan: about 30 pictures a second
constexpr long PollIntervalNs = 5'000'000;  // during a scan: how often the keyboard is asked
constexpr int MaxPendingKeys = 8;

struct BoundSequence {
    int Code; // the curses key code the sequence arrives as
    PcKey Key;
};

enum class InputKind { Nothing, Character, FunctionKey };
struct TerminalInput {
    InputKind Kind;
    int Code;
};

// Invariants: while Open, curses runs on the terminal; when ShownValid,
// Shown is what the terminal shows of the console (TooSmall is then false);
// Pending holds decoded keys not yet delivered, oldest first.
struct TerminalState {
    bool Open;
    SCREEN* Screen;
    bool Unicode;
    TerminalPalette Palette;
    attr_t BlinkLook; // blink, or the terminal's substitute for it
    ScreenCell Shown[ScreenRows][ScreenColumns];
    bool ShownValid;
    int ShownCursor; // as last given to curs_set: 0 hidden, 1 visible, -1 not yet
    bool TooSmall;   // the terminal shows the notice instead of the console
    PcKey Pending[MaxPendingKeys];
    int PendingCount;
    std::vector<BoundSequence> Bound;
    timespec LastDraw;
    timespec LastPoll;
};
TerminalState Term;

timespec Now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t;
}

long ElapsedNs(const timespec& since, const timespec& now) {
    return (now.tv_sec - since.tv_sec) * 1'000'000'000L + (now.tv_nsec - since.tv_nsec);
}

// --- Start-up ---

void PrepareColours() {
    Term.Palette = NoColours;
    if (!has_colors() || start_color() == ERR) return;
    Term.Palette = PaletteFor(COLORS, COLOR_PAIRS);
    if (Term.Palette == NoColours) return;
    // Pair 0 is light grey on black: drawn with explicit colours, never the
    // terminal's own default colours.
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    for (int background = 0; background < 8; ++background)
        for (int foreground = 0; foreground < Term.Palette; ++foreground) {
            short pair = ColourPairFor(foreground, background, Term.Palette);
            if (pair != 0) init_pair(pair, AnsiColour(foreground), AnsiColour(background));
        }
}

// Blinking cells stay distinguishable on terminals that cannot blink.
attr_t ChooseBlinkLook() {
    attr_t supported = termattrs();
    if (supported & A_BLINK) return A_BLINK;
    if (supported & A_UNDERLINE) return A_UNDERLINE;
    return A_REVERSE;
}

// Binds the xterm-style modified keys the terminal description lacks, and
// notes the codes of those it has.
void BindModifiedKeys() {
    Term.Bound.clear();
    int nextCode = KEY_MAX + 1;
    for (const std::string& sequence : ModifiedKeySequences()) {
        int code = key_defined(sequence.c_str());
        if (code < 0) continue; // clashes with a longer or shorter sequence
        if (code == 0) {
            while (has_key(nextCode))
                ++nextCode;
            if (define_key(sequence.c_str(), nextCode) != OK) continue;
            code = nextCode++;
        }
        Term.Bound.push_back({code, ModifiedKey(sequence)});
    }
}

void StartCurses() {
    std::setlocale(LC_ALL, "");
    Term.Unicode = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    SaveTerminalModes();
    Term.Screen = newterm(nullptr, stdout, stdin);
    if (Term.Screen == nullptr) {
        const char* type = std::getenv("TERM");
        std::fprintf(stderr, "tessaly: cannot use the terminal type \"%s\"\n", type ? type : "");
        std::exit(1);
    }
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    set_escdelay(EscDelayMs);
}

// --- Drawing ---

void PutCell(int row, int column, ScreenCell cell) {
    CellLook look = LookOfAttribute(cell.Attr, Term.Palette);
    attr_t attrs = (look.Bold ? A_BOLD : 0) | (look.Blink ? Term.BlinkLook : 0) |
                   (look.Reverse ? A_REVERSE : 0);
    if (Term.Unicode) {
        wchar_t text[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.Char)), 0};
        cchar_t wide;
        setcchar(&wide, text, attrs, look.Pair, nullptr);
        mvwadd_wch(stdscr, row, column, &wide);
        return;
    }
    char letter = Cp437ToAcsLetter(cell.Char);
    chtype glyph = letter
                       ? NCURSES_ACS(letter)
                       : static_cast<chtype>(static_cast<unsigned char>(Cp437ToAscii(cell.Char)));
    mvwaddch(stdscr, row, column, glyph | attrs | COLOR_PAIR(look.Pair));
}

bool SameCell(ScreenCell a, ScreenCell b) {
    return a.Char == b.Char && a.Attr == b.Attr;
}

void SetCursorShape(int visibility) {
    if (Term.ShownCursor == visibility) return;
    curs_set(visibility);
    Term.ShownCursor = visibility;
}

// Only the cells that differ from what the terminal shows are handed to
// curses, which in turn sends only what changed.
void DrawConsole() {
    if (!Term.ShownValid) werase(stdscr);
    for (int y = 0; y < ScreenRows; ++y)
        for (int x = 0; x < ScreenColumns; ++x) {
            ScreenCell cell = CellAt(x + 1, y + 1);
            if (Term.ShownValid && SameCell(cell, Term.Shown[y][x])) continue;
            PutCell(y, x, cell);
            Term.Shown[y][x] = cell;
        }
    Term.ShownValid = true;
    bool visible = IsCursorVisible();
    leaveok(stdscr, visible ? FALSE : TRUE);
    if (!visible) SetCursorShape(0);
    if (visible) wmove(stdscr, CursorRow() - 1, CursorColumn() - 1);
    wnoutrefresh(stdscr);
    doupdate();
    if (visible) SetCursorShape(1);
}

void ShowSizeNotice() {
    char size[64];
    std::snprintf(size, sizeof size, "to at least %d x %d (now %d x %d).", ScreenColumns,
                  ScreenRows, COLS, LINES);
    const char* lines[] = {"Please enlarge the terminal", size};
    wattrset(stdscr, A_NORMAL);
    werase(stdscr);
    for (int i = 0; i < 2; ++i) {
        int length = static_cast<int>(std::strlen(lines[i]));
        int row = std::max(0, LINES / 2 - 1 + i);
        mvwaddnstr(stdscr, row, std::max(0, (COLS - length) / 2), lines[i], COLS);
    }
    leaveok(stdscr, TRUE);
    SetCursorShape(0);
    wnoutrefresh(stdscr);
    doupdate();
    Term.TooSmall = true;
    Term.ShownValid = false;
}

void ShowScreen() {
    if (LINES < ScreenRows || COLS < ScreenColumns) {
        ShowSizeNotice();
    } else {
        Term.TooSmall = false;
        DrawConsole();
    }
    Term.LastDraw = Now();
}

// Whatever was typed while the notice showed is thrown away, also the keys
// still unread when the terminal grows back: they were typed blind.
void Resized() {
    if (Term.TooSmall) {
        flushinp();
        Term.PendingCount = 0;
    }
    Term.ShownValid = false;
    clearok(curscr, TRUE);
}

// --- Keys ---

// Waits up to timeoutMs for input (-1: as long as it takes).
TerminalInput ReadInput(int timeoutMs) {
    wtimeout(stdscr, timeoutMs);
    wint_t ch = 0;
    errno = 0;
    int result = wget_wch(stdscr, &ch);
    if (result == ERR) return {InputKind::Nothing, 0};
    return {result == KEY_CODE_YES ? InputKind::FunctionKey : InputKind::Character,
            static_cast<int>(ch)};
}

bool IsResize(TerminalInput input) {
    return input.Kind == InputKind::FunctionKey && input.Code == KEY_RESIZE;
}

PcKey DecodeInput(TerminalInput input) {
    if (input.Kind == InputKind::Character) return CharacterKey(static_cast<char32_t>(input.Code));
    for (const BoundSequence& bound : Term.Bound)
        if (bound.Code == input.Code) return bound.Key;
    return FunctionKey(input.Code);
}

void PushKey(PcKey key) {
    if (IsKey(key) && Term.PendingCount < MaxPendingKeys) Term.Pending[Term.PendingCount++] = key;
}

PcKey PopKey() {
    PcKey key = Term.Pending[0];
    std::copy(Term.Pending + 1, Term.Pending + Term.PendingCount, Term.Pending);
    --Term.PendingCount;
    return key;
}

// Curses has already waited the Esc delay for a sequence, so a key that
// follows an Esc and is already there came with it: Esc was the Alt prefix.
// An Alt key the PC has no code for is dropped rather than read as Esc and a
// key; a second Esc is a key of its own.
void TakeEscape() {
    TerminalInput next = ReadInput(0);
    if (next.Kind == InputKind::Nothing || IsResize(next)) {
        PushKey({KeyEsc, 0});
        if (IsResize(next)) Resized();
        return;
    }
    if (next.Kind == InputKind::Character && next.Code == KeyEsc) {
        PushKey({KeyEsc, 0});
        TakeEscape();
        return;
    }
    PushKey(AltKey(DecodeInput(next)));
}

void TakeInput(TerminalInput input) {
    if (input.Kind == InputKind::Nothing) return;
    if (IsResize(input)) {
        Resized();
        return;
    }
    if (input.Kind == InputKind::Character && input.Code == KeyEsc) {
        TakeEscape();
        return;
    }
    PushKey(DecodeInput(input));
}

// Apart from an interruption, a read that waits for a key only fails when
// the terminal has gone (its input ended or broke): the program ends as it
// does when the terminal hangs up, with the terminal restored.
void InputLost() {
    raise(SIGHUP);
}

// Keys pressed while the terminal is too small are dropped.
void DropKeysWhileTooSmall() {
    if (Term.TooSmall) Term.PendingCount = 0;
}
} // namespace

void BackendOpen() {
    if (Term.Open) return;
    StartCurses();
    PrepareColours();
    Term.BlinkLook = ChooseBlinkLook();
    BindModifiedKeys();
    PrepareRestoreText();
    RestoreTerminalOnSignals();
    Term.ShownValid = false;
    Term.ShownCursor = -1;
    Term.TooSmall = false;
    Term.PendingCount = 0;
    Term.LastDraw = Term.LastPoll = Now();
    Term.Open = true;
}

void BackendClose() {
    if (!Term.Open) return;
    Term.Open = false;
    curs_set(1);
    endwin();
    BlankScreenAfterCurses();
    StopRestoringOnSignals();
    delscreen(Term.Screen);
    Term.Screen = nullptr;
}

PcKey BackendReadKey() {
    for (;;) {
        ShowScreen();
        DropKeysWhileTooSmall();
        if (Term.PendingCount > 0) return PopKey();
        TerminalInput input = ReadInput(-1);
        if (input.Kind == InputKind::Nothing && errno != EINTR) InputLost();
        TakeInput(input);
    }
}

bool BackendKeyWaiting() {
    timespec now = Now();
    if (Term.PendingCount == 0 && ElapsedNs(Term.LastPoll, now) >= PollIntervalNs) {
        Term.LastPoll = now;
        TakeInput(ReadInput(0));
    }
    if (ElapsedNs(Term.LastDraw, now) >= DrawIntervalNs) ShowScreen();
    DropKeysWhileTooSmall();
    return Term.PendingCount > 0;
}

void BackendBell() {
    beep();
}
