// Putting the terminal back as it was found, also from a signal handler:
// the reset text prepared in advance, and the handlers that write it.
#include "backend/TerminalRestore.h"

#include <curses.h>
#include <string.h> // sigabbrev_np
#include <term.h>   // tputs
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <initializer_list>

namespace {
// Every signal whose default action ends the program, but for the real-time
// ones, which are added by number. SIGKILL cannot be caught.
constexpr int NamedEndingSignals[] = {SIGHUP,  SIGINT,    SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT,
                                      SIGBUS,  SIGFPE,    SIGUSR1,   SIGSEGV, SIGUSR2, SIGPIPE,
                                      SIGALRM, SIGTERM,   SIGSTKFLT, SIGXCPU, SIGVTALRM,
                                      SIGPROF, SIGIO,     SIGPWR,    SIGSYS};
// The faults of the program itself: caught even when ignored, which would
// not keep them from ending it.
constexpr int FaultSignals[] = {SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGSEGV, SIGSYS};
constexpr int MaxSignal = 65;
constexpr std::size_t TextSize = 512;
constexpr std::size_t MessageSize = 48;
constexpr std::size_t SignalStackSize = 64 * 1024;

// Plain data only: the signal handlers read it. Invariants: the texts hold
// exactly their lengths' worth of bytes, ready for write(2); Caught[n] says
// this module installed the handler of signal n, and Previous[n] is then the
// handling it replaced; Message[n] is the line that tells signal n ended the
// program.
struct RestoreState {
    termios ShellModes;
    bool HaveShellModes;
    termios ProgramModes;
    bool HaveProgramModes;
    char Text[TextSize]; // everything an ending signal needs after curses
    std::size_t TextLength;
    char Blank[TextSize]; // the blank screen at the end
    std::size_t BlankLength;
    char Stop[TextSize]; // what a stop needs: as Text, but the screen stays
    std::size_t StopLength;
    char Resume[TextSize]; // what continuing needs at once: keypad mode
    std::size_t ResumeLength;
    char Message[MaxSignal][MessageSize];
    struct sigaction Previous[MaxSignal];
    bool Caught[MaxSignal];
    bool Catching;
    volatile sig_atomic_t Resumed;
    alignas(16) char SignalStack[SignalStackSize];
};
RestoreState Restore;

char* Target;
std::size_t* TargetLength;

int AppendToTarget(int c) {
    if (*TargetLength < TextSize) Target[(*TargetLength)++] = static_cast<char>(c);
    return c;
}

// Appends a terminfo string capability, its padding resolved by tputs.
void AppendCapability(char* text, std::size_t& length, const char* name) {
    char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return;
    Target = text;
    TargetLength = &length;
    tputs(value, 1, AppendToTarget);
}

void AppendCapabilities(char* text, std::size_t& length, std::initializer_list<const char*> names) {
    length = 0;
    for (const char* name : names) AppendCapability(text, length, name);
}

void WriteAll(int fd, const char* text, std::size_t length) {
    while (length > 0) {
        ssize_t n = write(fd, text, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text += n;
        length -= static_cast<std::size_t>(n);
    }
}

void WriteText(const char* text, std::size_t length) { WriteAll(STDOUT_FILENO, text, length); }

std::size_t TextLength(const char* text) {
    std::size_t n = 0;
    while (text[n] != 0) ++n;
    return n;
}

extern "C" void RestoreAndRaiseAgain(int signal) {
    if (Restore.HaveShellModes) tcsetattr(STDIN_FILENO, TCSANOW, &Restore.ShellModes);
    WriteText(Restore.Text, Restore.TextLength);
    if (signal > 0 && signal < MaxSignal)
        WriteAll(STDERR_FILENO, Restore.Message[signal], TextLength(Restore.Message[signal]));
    // The handler was reset to the default on entry and the signal is not
    // blocked, so this ends the program as the signal would have.
    raise(signal);
}

// Continuing after a stop, whoever stopped the program: the terminal gets
// the program's modes and keypad mode back at once, so that the first key
// pressed arrives as the program expects it; the screen is drawn whole again
// at the next chance.
extern "C" void ResumeAfterStop(int) {
    int savedErrno = errno;
    if (Restore.HaveProgramModes) tcsetattr(STDIN_FILENO, TCSANOW, &Restore.ProgramModes);
    WriteText(Restore.Resume, Restore.ResumeLength);
    Restore.Resumed = 1;
    errno = savedErrno;
}

void CatchStop();

// Ctrl-Z: the terminal as the shell expects it, then the stop itself.
extern "C" void RestoreAndStop(int) {
    int savedErrno = errno;
    if (Restore.HaveShellModes) tcsetattr(STDIN_FILENO, TCSADRAIN, &Restore.ShellModes);
    WriteText(Restore.Stop, Restore.StopLength);
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGTSTP, &stop, nullptr);
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
    raise(SIGTSTP); // stopped here until SIGCONT, whose handler runs first
    // Where the stop is not carried out (a process group without a shell to
    // continue it), nothing else would set the terminal up again.
    ResumeAfterStop(SIGTSTP);
    CatchStop();
    errno = savedErrno;
}

// While a handler sets the terminal's modes, SIGTTOU is blocked: the modes
// are set even when the shell has already taken the terminal back (another
// process of the job stopped first), instead of stopping the program before
// it has restored anything.
void PrepareAction(struct sigaction& action, void (*handler)(int), int flags) {
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGTTOU);
}

void Install(int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    PrepareAction(action, handler, flags);
    if (sigaction(signal, &action, &Restore.Previous[signal]) == 0) Restore.Caught[signal] = true;
}

void CatchStop() {
    struct sigaction action {};
    PrepareAction(action, RestoreAndStop, 0);
    sigaction(SIGTSTP, &action, nullptr);
}

bool IsFault(int signal) {
    for (int fault : FaultSignals)
        if (fault == signal) return true;
    return false;
}

bool StartedIgnored(int signal) {
    struct sigaction current {};
    return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

void PrepareMessage(int signal) {
    const char* name = sigabbrev_np(signal);
    if (name)
        std::snprintf(Restore.Message[signal], MessageSize, "tessaly: ended by signal SIG%s\n", name);
    else
        std::snprintf(Restore.Message[signal], MessageSize, "tessaly: ended by signal %d\n", signal);
}

void CatchEndingSignal(int signal) {
    if (signal <= 0 || signal >= MaxSignal || Restore.Caught[signal]) return;
    if (!IsFault(signal) && StartedIgnored(signal)) return;
    PrepareMessage(signal);
    Install(signal, RestoreAndRaiseAgain, SA_RESETHAND | SA_NODEFER | SA_ONSTACK);
}

void GiveHandlersTheirOwnStack() {
    stack_t stack{};
    stack.ss_sp = Restore.SignalStack;
    stack.ss_size = sizeof Restore.SignalStack;
    sigaltstack(&stack, nullptr);
}
} // namespace

void SaveTerminalModes() { Restore.HaveShellModes = tcgetattr(STDIN_FILENO, &Restore.ShellModes) == 0; }

void PrepareRestoreText() {
    Restore.HaveProgramModes = tcgetattr(STDIN_FILENO, &Restore.ProgramModes) == 0;
    AppendCapabilities(Restore.Stop, Restore.StopLength, {"rmacs", "sgr0", "op", "cnorm", "rmkx", "rmcup"});
    AppendCapabilities(Restore.Blank, Restore.BlankLength, {"clear", "cnorm"});
    AppendCapabilities(Restore.Resume, Restore.ResumeLength, {"smkx"});
    Restore.TextLength = 0;
    for (std::size_t i = 0; i < Restore.StopLength; ++i) Restore.Text[Restore.TextLength++] = Restore.Stop[i];
    for (std::size_t i = 0; i < Restore.BlankLength && Restore.TextLength < TextSize; ++i)
        Restore.Text[Restore.TextLength++] = Restore.Blank[i];
}

void RestoreTerminalOnSignals() {
    if (Restore.Catching) return;
    GiveHandlersTheirOwnStack();
    for (int signal : NamedEndingSignals) CatchEndingSignal(signal);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) CatchEndingSignal(signal);
    Install(SIGXFSZ, SIG_IGN, 0);
    if (!StartedIgnored(SIGTSTP)) {
        Install(SIGTSTP, RestoreAndStop, 0);
        Install(SIGCONT, ResumeAfterStop, 0);
    }
    Restore.Resumed = 0;
    Restore.Catching = true;
}

void StopRestoringOnSignals() {
    if (!Restore.Catching) return;
    for (int signal = 1; signal < MaxSignal; ++signal) {
        if (!Restore.Caught[signal]) continue;
        sigaction(signal, &Restore.Previous[signal], nullptr);
        Restore.Caught[signal] = false;
    }
    Restore.Catching = false;
}

void BlankScreenAfterCurses() {
    std::fflush(stdout);
    WriteText(Restore.Blank, Restore.BlankLength);
}

bool TakeResume() {
    if (!Restore.Resumed) return false;
    Restore.Resumed = 0;
    return true;
}
