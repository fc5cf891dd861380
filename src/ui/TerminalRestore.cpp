#include "ui/TerminalRestore.h"

#include <curses.h>
#include <term.h> // tputs
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <initializer_list>

namespace {
constexpr int EndingSignals[] = {SIGINT,  SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                                 SIGBUS,  SIGFPE,  SIGILL, SIGABRT};
constexpr int EndingSignalCount = sizeof EndingSignals / sizeof EndingSignals[0];
constexpr std::size_t TextSize = 512;

// Plain data only: the signal handler reads it. Invariant: the texts hold
// exactly their lengths' worth of bytes, ready for write(2).
struct RestoreState {
    termios Modes;
    bool HaveModes;
    char Text[TextSize]; // everything a signal needs after curses
    std::size_t TextLength;
    char Blank[TextSize]; // the blank screen at the end
    std::size_t BlankLength;
    struct sigaction Previous[EndingSignalCount];
    bool Catching;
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

void WriteAll(const char* text, std::size_t length) {
    while (length > 0) {
        ssize_t n = write(STDOUT_FILENO, text, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text += n;
        length -= static_cast<std::size_t>(n);
    }
}

extern "C" void RestoreAndRaiseAgain(int signal) {
    if (Restore.HaveModes) tcsetattr(STDIN_FILENO, TCSANOW, &Restore.Modes);
    WriteAll(Restore.Text, Restore.TextLength);
    // The handler was reset to the default on entry and the signal is not
    // blocked, so this ends the program as the signal would have.
    raise(signal);
}
} // namespace

void SaveTerminalModes() { Restore.HaveModes = tcgetattr(STDIN_FILENO, &Restore.Modes) == 0; }

void PrepareRestoreText() {
    Restore.TextLength = 0;
    for (const char* name : {"rmacs", "sgr0", "op", "cnorm", "rmkx", "rmcup"})
        AppendCapability(Restore.Text, Restore.TextLength, name);
    Restore.BlankLength = 0;
    for (const char* name : {"clear", "cnorm"})
        AppendCapability(Restore.Blank, Restore.BlankLength, name);
    for (std::size_t i = 0; i < Restore.BlankLength && Restore.TextLength < TextSize; ++i)
        Restore.Text[Restore.TextLength++] = Restore.Blank[i];
}

void RestoreTerminalOnSignals() {
    if (Restore.Catching) return;
    struct sigaction action {};
    action.sa_handler = RestoreAndRaiseAgain;
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < EndingSignalCount; ++i)
        sigaction(EndingSignals[i], &action, &Restore.Previous[i]);
    Restore.Catching = true;
}

void StopRestoringOnSignals() {
    if (!Restore.Catching) return;
    for (int i = 0; i < EndingSignalCount; ++i)
        sigaction(EndingSignals[i], &Restore.Previous[i], nullptr);
    Restore.Catching = false;
}

void BlankScreenAfterCurses() {
    std::fflush(stdout);
    WriteAll(Restore.Blank, Restore.BlankLength);
}
