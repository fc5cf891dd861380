// The temporary file of a save that a signal interrupts: removed by the
// signal's handler before the signal takes its course, so that a killed
// save leaves nothing behind but what SIGKILL leaves (which the next start
// sweeps away).
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>

#include "fs/FileSystem.h"
#include "fs/HostIo.h"

namespace {
// Every signal whose default action ends the program and that a handler
// may catch; the real-time ones are added by number.
constexpr int EndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,    SIGTRAP, SIGABRT, SIGBUS,
                                 SIGFPE,  SIGUSR1, SIGSEGV, SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM,
                                 SIGSTKFLT, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO, SIGPWR,  SIGSYS};
constexpr int MaxSignal = 65;
constexpr size_t MaxTemporaryName = 64;

// Plain data only: the handler reads it. Invariants: while Marked, DirFd is
// the directory the save holds open and Name the temporary file's name in
// it; Wrapped[n] says the handler of signal n is ours, and Previous[n] is
// the handling it goes on to.
struct InFlightRecord {
    volatile sig_atomic_t Marked;
    int DirFd;
    char Name[MaxTemporaryName];
    struct sigaction Previous[MaxSignal];
    bool Wrapped[MaxSignal];
};
InFlightRecord InFlight;

bool IsHandler(const struct sigaction& action) {
    return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN;
}

// Only async-signal-safe calls: unlinkat, sigaction, raise.
extern "C" void RemoveTemporaryThenGoOn(int signal) {
    if (InFlight.Marked) {
        InFlight.Marked = 0;
        unlinkat(InFlight.DirFd, InFlight.Name, 0);
    }
    if (signal <= 0 || signal >= MaxSignal) return;
    const struct sigaction& previous = InFlight.Previous[signal];
    if (IsHandler(previous)) {
        // It was installed to run once, as ours was: the signal's default
        // action is back, and that handler ends by raising it again.
        previous.sa_handler(signal);
        return;
    }
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

void Wrap(int signal) {
    if (signal <= 0 || signal >= MaxSignal || InFlight.Wrapped[signal]) return;
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) return;
    if ((current.sa_flags & SA_SIGINFO) != 0) return; // a handling of its own that we cannot go on to
    struct sigaction ours {};
    ours.sa_handler = RemoveTemporaryThenGoOn;
    ours.sa_mask = current.sa_mask;
    ours.sa_flags = SA_RESETHAND | SA_NODEFER | (current.sa_flags & SA_ONSTACK);
    if (sigaction(signal, &ours, &InFlight.Previous[signal]) == 0) InFlight.Wrapped[signal] = true;
}
} // namespace

void MarkTemporaryFile(int dirFd, const std::string& name) {
    InFlight.Marked = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (name.size() >= MaxTemporaryName) return; // never: the names are short
    std::memcpy(InFlight.Name, name.c_str(), name.size() + 1);
    InFlight.DirFd = dirFd;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    InFlight.Marked = 1;
}

void ClearTemporaryFile() {
    InFlight.Marked = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

void RemoveTemporaryFileOnSignals() {
    for (int signal : EndingSignals) Wrap(signal);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) Wrap(signal);
}
