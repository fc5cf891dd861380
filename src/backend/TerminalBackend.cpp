// The terminal back-end: shows the console's 80 x 25 cells in the middle of
// a real terminal through ncursesw, and turns the terminal's keys into PC
// keys. The screen is drawn when the program waits for a key, and now and
// then while it scans and only asks whether a key is waiting.
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <termios.h>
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
#include "ui/Keys.h"
#include "backend/TerminalColours.h"
#include "backend/TerminalDraw.h"
#include "backend/TerminalKeys.h"
#include "backend/TerminalRestore.h"

namespace {
constexpr int EscDelayMs = 25;              // after this, an Esc alone is the Esc key
constexpr long DrawIntervalNs = 33'000'000; // during a scan: about 30 pictures a second
constexpr long PollIntervalNs = 5'000'000;  // during a scan: how often the keyboard is asked
constexpr int MaxPendingKeys = 8;

constexpr int NoInput = -1;
constexpr int MaxInputsPerPoll = 64; // a poll ends after this many inputs without a key

// Invariants: while Open, curses runs on the terminal; when Picture is
// valid, it is what the terminal shows of the console (TooSmall is then
// false), and curses' stdscr is blank and untouched, so that curses never
// writes over it unasked;
// Pending holds decoded keys not yet delivered, oldest first; Decoder holds
// the part of a key sequence read so far, LastInput the time its last input
// came.
struct TerminalState {
    bool Open;
    SCREEN* Screen;
    TerminalPicture Picture;
    int ShownCursor; // as last given to curs_set: 0 hidden, 1 visible, -1 not yet
    bool TooSmall;   // the terminal shows the notice instead of the console
    KeyEvent Pending[MaxPendingKeys];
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
    Term.Decoding.Utf8 = Term.Picture.Unicode;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        wint_t ch = btowc(byte);
        Term.Decoding.HighBytes[byte - 0x80] = ch == WEOF ? 0 : static_cast<char32_t>(ch);
    }
}

void StartCurses() {
    std::setlocale(LC_ALL, "");
    Term.Picture.Unicode = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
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
    // Curses only clears the screen and shows the notice: it need not stop
    // for keys typed meanwhile.
    typeahead(-1);
    set_escdelay(EscDelayMs);
    termios modes{};
    Term.Picture.LineFeedKeepsColumn = tcgetattr(STDOUT_FILENO, &modes) == 0 &&
                                       ((modes.c_oflag & OPOST) == 0 || (modes.c_oflag & ONLCR) == 0);
}

// --- Drawing ---

void SetCursorShape(int visibility) {
    if (Term.ShownCursor == visibility) return;
    curs_set(visibility);
    Term.ShownCursor = visibility;
}

// The composed bytes go to the terminal in one write. Curses has flushed
// what it wrote itself before it returned, so nothing overtakes anything.
void WriteOutput() {
    std::string& output = Term.Picture.Output;
    const char* bytes = output.data();
    size_t left = output.size();
    while (left > 0) {
        ssize_t n = write(STDOUT_FILENO, bytes, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes += n;
        left -= static_cast<size_t>(n);
    }
    output.clear();
}

// Before curses writes to the terminal itself: the terminal as curses left
// it, pen and cursor, since curses goes on from what it believes.
void HandOverToCurses() {
    ComposeTerminalForCurses(Term.Picture);
    WriteOutput();
}

// Curses writes what changed in stdscr and leaves the cursor in the top
// left corner, where HandOverToCurses puts it back next time.
void LetCursesWrite() {
    wmove(stdscr, 0, 0);
    wnoutrefresh(stdscr);
    doupdate();
    ForgetTerminalState(Term.Picture);
}

// Curses clears the whole screen, the margins around the console too (in
// its pair 0, light grey on black); then every cell is drawn.
void ClearScreen() {
    HandOverToCurses();
    clearok(curscr, TRUE);
    werase(stdscr);
    LetCursesWrite();
    Term.Picture.ShownValid = false;
}

// Only the cells whose drawn form differs from what the terminal shows are
// sent, and the cursor goes where the console has it.
void DrawConsole(ConsolePlacement placement) {
    TerminalPicture& picture = Term.Picture;
    if (!picture.ShownValid || !SamePlacement(placement, picture.Placement)) ClearScreen();
    const int cursorRow = TerminalRowOf(placement, CursorRow());
    bool visible = IsCursorVisible() && cursorRow >= 0;
    if (!visible) SetCursorShape(0);
    ComposeCells(picture, placement, COLS, LINES);
    if (visible) ComposeCursorAt(picture, cursorRow, placement.Left + CursorColumn() - 1);
    WriteOutput();
    if (visible) SetCursorShape(1);
}

// The smallest terminal the screens fit is 24 rows high: each leaves out a
// row then. Keys typed meanwhile are dropped, Esc too, since the screen
// they would act on cannot be seen; Ctrl-C still ends the program.
void ShowSizeNotice() {
    char size[64];
    std::snprintf(size, sizeof size, "to at least %d x %d (now %d x %d).", ScreenColumns,
                  ScreenRows - 1, COLS, LINES);
    const char* lines[] = {"Please enlarge the terminal", size, "Until then keys do nothing."};
    HandOverToCurses();
    if (Term.Picture.ShownValid) clearok(curscr, TRUE); // curses never saw the console's cells
    wattrset(stdscr, A_NORMAL);
    werase(stdscr);
    for (int i = 0; i < 3; ++i) {
        int length = static_cast<int>(std::strlen(lines[i]));
        int row = std::max(0, LINES / 2 - 1 + i);
        mvwaddnstr(stdscr, row, std::max(0, (COLS - length) / 2), lines[i], COLS);
    }
    SetCursorShape(0);
    LetCursesWrite();
    Term.TooSmall = true;
    Term.Picture.ShownValid = false;
}

// After a stop the terminal showed the shell: curses is told so, and on its
// way back it sets the terminal up again and draws the whole screen.
void LeaveCursesAfterStop() {
    ForgetTerminalState(Term.Picture); // the stop has reset the terminal
    endwin();
    Term.Picture.ShownValid = false;
    clearok(curscr, TRUE);
}

void ShowScreen() {
    bool resumed = TakeResume();
    if (resumed) LeaveCursesAfterStop();
    ConsolePlacement placement = PlaceConsole(COLS, LINES, SpareRow());
    if (!placement.Fits) {
        ShowSizeNotice();
    } else {
        Term.TooSmall = false;
        DrawConsole(placement);
    }
    if (resumed) keypad(stdscr, TRUE); // sent at once, not with the next read
    Term.LastDraw = Now();
}

// --- Keys ---

// -1: as long as it takes.
void WaitUntilReadable(int timeoutMs) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    poll(&input, 1, timeoutMs);
}

// The milliseconds left until deadline, 0 once it has passed; -1 without one.
int MsUntil(const timespec* deadline) {
    if (deadline == nullptr) return -1;
    const long ns = ElapsedNs(Now(), *deadline);
    return ns <= 0 ? 0 : static_cast<int>((ns + 999'999) / 1'000'000);
}

timespec DeadlineIn(int milliseconds) {
    timespec t = Now();
    t.tv_sec += milliseconds / 1000;
    t.tv_nsec += (milliseconds % 1000) * 1'000'000L;
    if (t.tv_nsec >= 1'000'000'000L) {
        ++t.tv_sec;
        t.tv_nsec -= 1'000'000'000L;
    }
    return t;
}

// Waits up to timeoutMs for input (-1: as long as it takes): a byte, a
// KEY_ code, or NoInput with errno telling why.
int ReadInput(int timeoutMs) {
    wtimeout(stdscr, timeoutMs);
    errno = 0;
    int input = wgetch(stdscr);
    return input == ERR ? NoInput : input;
}

void PushKey(KeyEvent key) {
    if (IsKey(key) && Term.PendingCount < MaxPendingKeys) Term.Pending[Term.PendingCount++] = key;
}

KeyEvent PopKey() {
    KeyEvent key = Term.Pending[0];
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
    Term.Picture.ShownValid = false;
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

// Reads until a key is decoded, waiting as long as it takes or, with a
// deadline, until it has passed (a sequence under way still gets its own
// wait); returns early when the terminal was resized or a signal interrupted
// the wait, so that the caller can draw again.
void ReadUntilKey(const timespec* deadline) {
    while (Term.PendingCount == 0) {
        const bool inSequence = Term.Decoder.Stage != DecoderStage::Ground;
        const int waitMs = inSequence ? SequenceWaitMs() : MsUntil(deadline);
        int input = ReadInput(waitMs);
        if (input != NoInput) {
            TakeInput(input);
            if (input == KEY_RESIZE) return;
            continue;
        }
        if (inSequence) {
            FlushKeyDecoder();
            continue;
        }
        if (MsUntil(deadline) == 0) return;
        if (errno == EAGAIN) {
            WaitUntilReadable(MsUntil(deadline));
            continue;
        }
        if (errno == EINTR || !TerminalHasGone()) return;
        InputLost();
    }
}

// How a wait that also watches a descriptor ended.
enum class WatchWait : uint8_t { Key, Woken, Resized, TimedOut };

// The terminal's input and the watched descriptor waited on together; curses
// is asked first, since it may hold input already read from the terminal.
// A sequence under way gets its own wait, as in ReadUntilKey. Input that
// poll reports but curses does not deliver may be the terminal's end.
WatchWait ReadUntilKeyOrWatch(int watch, const timespec* deadline) {
    bool inputReported = false;
    while (Term.PendingCount == 0) {
        if (Term.Decoder.Stage != DecoderStage::Ground) {
            const int input = ReadInput(SequenceWaitMs());
            if (input == NoInput) FlushKeyDecoder();
            else TakeInput(input);
            if (input == KEY_RESIZE) return WatchWait::Resized;
            continue;
        }
        const int input = ReadInput(0);
        if (input != NoInput) {
            inputReported = false;
            TakeInput(input);
            if (input == KEY_RESIZE) return WatchWait::Resized;
            continue;
        }
        if (inputReported && TerminalHasGone()) InputLost();
        const int waitMs = MsUntil(deadline);
        if (waitMs == 0) return WatchWait::TimedOut;
        pollfd waited[2] = {{STDIN_FILENO, POLLIN, 0}, {watch, POLLIN, 0}};
        const int ready = poll(waited, 2, waitMs);
        if (ready < 0) {
            if (errno == EINTR) return WatchWait::Resized; // a resize or a resume: shown again
            continue;
        }
        if (waited[1].revents & (POLLIN | POLLERR | POLLHUP | POLLNVAL)) return WatchWait::Woken;
        if (waited[0].revents & (POLLHUP | POLLERR | POLLNVAL)) InputLost();
        inputReported = (waited[0].revents & POLLIN) != 0;
    }
    return WatchWait::Key;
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

// While the terminal is too small, every key is dropped (see ShowSizeNotice).
void DropKeysWhileTooSmall() {
    if (Term.TooSmall) Term.PendingCount = 0;
}
} // namespace

void BackendOpen() {
    if (Term.Open) return;
    StartCurses();
    PrepareDrawing(Term.Picture);
    BindModifiedKeys();
    PrepareRestoreText();
    RestoreTerminalOnSignals();
    Term.Picture.ShownValid = false;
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
    HandOverToCurses();
    curs_set(1);
    endwin();
    BlankScreenAfterCurses();
    StopRestoringOnSignals();
    delscreen(Term.Screen);
    Term.Screen = nullptr;
}

KeyEvent BackendReadKey() {
    for (;;) {
        ShowScreen();
        DropKeysWhileTooSmall();
        if (Term.PendingCount > 0) return PopKey();
        ReadUntilKey(nullptr);
    }
}

KeyEvent BackendReadKeyWithin(int milliseconds) {
    const timespec deadline = DeadlineIn(milliseconds);
    for (;;) {
        ShowScreen();
        DropKeysWhileTooSmall();
        if (Term.PendingCount > 0) return PopKey();
        if (MsUntil(&deadline) == 0) return NoKey;
        ReadUntilKey(&deadline);
    }
}

// A wait that ends without a key returns at once, the screen as it was; a
// resize or a resume has it shown again, and a resize that changed the rows
// returns for the screen to lay itself out anew.
KeyEvent BackendReadKeyWatching(int watch, int milliseconds, bool show) {
    const timespec deadline = DeadlineIn(std::max(milliseconds, 0));
    const timespec* until = milliseconds < 0 ? nullptr : &deadline;
    const int rows = BackendShownRows();
    for (;;) {
        if (show) ShowScreen();
        DropKeysWhileTooSmall();
        if (Term.PendingCount > 0) return PopKey();
        switch (ReadUntilKeyOrWatch(watch, until)) {
        case WatchWait::Key: show = false; break;
        case WatchWait::Woken:
        case WatchWait::TimedOut: return NoKey;
        case WatchWait::Resized:
            if (BackendShownRows() != rows) return NoKey;
            show = true;
            break;
        }
    }
}

bool BackendKeyWaiting() {
    timespec now = Now();
    if (Term.PendingCount == 0 && ElapsedNs(Term.LastPoll, now) >= PollIntervalNs) {
        Term.LastPoll = now;
        PollInput();
    }
    if (ElapsedNs(Term.LastDraw, now) >= DrawIntervalNs) ShowScreen();
    DropKeysWhileTooSmall();
    return Term.PendingCount > 0;
}

int BackendShownRows() {
    return Term.Open ? ConsoleRowsShown(COLS, LINES) : ScreenRows;
}

void BackendBell() {
    beep();
}
