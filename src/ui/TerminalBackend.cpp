// The terminal back-end: shows the console's 80 x 25 cells at the top left of
// a real terminal through ncursesw, and turns the terminal's keys into PC
// keys. The screen is drawn when the program waits for a key, and now and
// then while it scans and only asks whether a key is waiting.
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <string>
#include <string_view>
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

constexpr int NoInput = -1;
constexpr int MaxInputsPerPoll = 64; // a poll ends after this many inputs without a key

// Invariants: while Open, curses runs on the terminal; when ShownValid,
// Shown is what the terminal shows of the console (TooSmall is then false);
// Pending holds decoded keys not yet delivered, oldest first; Decoder holds
// the part of a key sequence read so far, LastInput the time its last input
// came.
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
    KeyDecoding Decoding;
    KeyDecoder Decoder;
    timespec LastInput;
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
    Term.Decoding.Bound.clear();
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
        Term.Decoding.Bound.push_back({code, ModifiedKey(sequence)});
    }
}

// A text from outside (the terminal's name) as it may be shown on the
// terminal: control bytes, and every byte beyond ASCII, as \xHH.
std::string PrintableText(std::string_view text) {
    std::string shown;
    char escaped[5];
    for (char c : text) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            shown += c;
            continue;
        }
        std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
        shown += escaped;
    }
    return shown;
}

// What the bytes above ASCII mean in a locale that is not UTF-8.
void LearnLocaleEncoding() {
    Term.Decoding.Utf8 = Term.Unicode;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        wint_t ch = btowc(byte);
        Term.Decoding.HighBytes[byte - 0x80] = ch == WEOF ? 0 : static_cast<char32_t>(ch);
    }
}

void StartCurses() {
    std::setlocale(LC_ALL, "");
    Term.Unicode = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    LearnLocaleEncoding();
    SaveTerminalModes();
    Term.Screen = newterm(nullptr, stdout, stdin);
    if (Term.Screen == nullptr) {
        const char* type = std::getenv("TERM");
        std::fprintf(stderr, "tessaly: cannot use the terminal type \"%s\"\n",
                     PrintableText(type ? type : "").c_str());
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

// After a stop the terminal showed the shell: curses is told so, and on its
// way back it sets the terminal up again and draws the whole screen.
void LeaveCursesAfterStop() {
    endwin();
    Term.ShownValid = false;
    clearok(curscr, TRUE);
}

void ShowScreen() {
    bool resumed = TakeResume();
    if (resumed) LeaveCursesAfterStop();
    if (LINES < ScreenRows || COLS < ScreenColumns) {
        ShowSizeNotice();
    } else {
        Term.TooSmall = false;
        DrawConsole();
    }
    if (resumed) keypad(stdscr, TRUE); // sent at once, not with the next read
    Term.LastDraw = Now();
}

// --- Keys ---

void WaitUntilReadable() {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    poll(&input, 1, -1);
}

// Waits up to timeoutMs for input (-1: as long as it takes): a byte, a
// KEY_ code, or NoInput with errno telling why.
int ReadInput(int timeoutMs) {
    wtimeout(stdscr, timeoutMs);
    errno = 0;
    int input = wgetch(stdscr);
    return input == ERR ? NoInput : input;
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

void FeedKeyDecoder(int input) {
    for (;;) {
        DecodeStep step = FeedDecoder(Term.Decoder, Term.Decoding, input);
        PushKey(step.Key);
        if (!step.Again) return;
    }
}

void FlushKeyDecoder() {
    while (Term.Decoder.Stage != DecoderStage::Ground) PushKey(FlushDecoder(Term.Decoder, Term.Decoding));
}

// How long the rest of a sequence under way may take. Curses has already
// waited its Esc delay before it handed over an Esc, so what follows an Esc
// and is not there yet is no part of it: the Esc was the Esc key.
int SequenceWaitMs() {
    switch (Term.Decoder.Stage) {
    case DecoderStage::Ground: return -1;
    case DecoderStage::AfterEsc:
    case DecoderStage::AfterTwoEsc: return 0;
    default: return EscDelayMs;
    }
}

// Whatever was typed while the notice showed is thrown away, also the keys
// still unread when the terminal grows back: they were typed blind.
void Resized() {
    if (Term.TooSmall) {
        flushinp();
        Term.PendingCount = 0;
        Term.Decoder = KeyDecoder{};
    }
    Term.ShownValid = false;
    clearok(curscr, TRUE);
}

// One input into the decoder. A resize ends a sequence under way, as does
// input that does not come in time.
void TakeInput(int input) {
    Term.LastInput = Now();
    if (input == KEY_RESIZE) {
        FlushKeyDecoder();
        Resized();
        return;
    }
    FeedKeyDecoder(input);
}

// A read that may wait came back without input. Curses does not always keep
// errno, so the terminal itself is asked: it has gone when it reports a
// hang-up or its input ends (end of file, EIO); otherwise the read was only
// interrupted, and a byte already there goes back to curses.
bool TerminalHasGone() {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, 0) <= 0) return false;
    if (input.revents & (POLLHUP | POLLERR | POLLNVAL)) return true;
    unsigned char byte = 0;
    ssize_t n = read(STDIN_FILENO, &byte, 1);
    if (n == 1) ungetch(byte);
    return n == 0 || (n < 0 && errno == EIO);
}

// The terminal has gone: the program ends as it does when the terminal hangs
// up, with the terminal restored; should hang-ups be ignored, it ends all
// the same.
void InputLost() {
    raise(SIGHUP);
    BackendClose();
    std::_Exit(128 + SIGHUP);
}

// Reads until a key is decoded, waiting as long as it takes; returns early
// when the terminal was resized or a signal interrupted the wait, so that
// the caller can draw again.
void ReadUntilKey() {
    while (Term.PendingCount == 0) {
        int waitMs = SequenceWaitMs();
        int input = ReadInput(waitMs);
        if (input != NoInput) {
            TakeInput(input);
            if (input == KEY_RESIZE) return;
            continue;
        }
        if (waitMs >= 0) {
            FlushKeyDecoder();
            continue;
        }
        if (errno == EAGAIN) {
            WaitUntilReadable();
            continue;
        }
        if (errno == EINTR || !TerminalHasGone()) return;
        InputLost();
    }
}

// Takes what has already arrived, without waiting, until a key is decoded.
// A sequence cut short is only ended once its wait has passed.
void PollInput() {
    for (int i = 0; i < MaxInputsPerPoll && Term.PendingCount == 0; ++i) {
        int input = ReadInput(0);
        if (input != NoInput) {
            TakeInput(input);
            continue;
        }
        int waitMs = SequenceWaitMs();
        if (waitMs >= 0 && ElapsedNs(Term.LastInput, Now()) >= waitMs * 1'000'000L) FlushKeyDecoder();
        return;
    }
}

// While the terminal is too small, keys are dropped, but for Esc: repeated
// Esc still walk out of the screens and leave the program.
void KeepOnlyEscWhileTooSmall() {
    if (!Term.TooSmall) return;
    int kept = 0;
    for (int i = 0; i < Term.PendingCount; ++i)
        if (Term.Pending[i].Char == KeyEsc) Term.Pending[kept++] = Term.Pending[i];
    Term.PendingCount = kept;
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
    Term.Decoder = KeyDecoder{};
    Term.LastDraw = Term.LastPoll = Term.LastInput = Now();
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
        KeepOnlyEscWhileTooSmall();
        if (Term.PendingCount > 0) return PopKey();
        ReadUntilKey();
    }
}

bool BackendKeyWaiting() {
    timespec now = Now();
    if (Term.PendingCount == 0 && ElapsedNs(Term.LastPoll, now) >= PollIntervalNs) {
        Term.LastPoll = now;
        PollInput();
    }
    if (ElapsedNs(Term.LastDraw, now) >= DrawIntervalNs) ShowScreen();
    KeepOnlyEscWhileTooSmall();
    return Term.PendingCount > 0;
}

void BackendBell() {
    beep();
}
