// The watch for outside writes, measured on the real program in a pseudo-
// terminal with a game open on the module screen: how long after another
// program writes the save the screen is drawn again, and how often the idle
// program wakes in a second (and the CPU it spends). The baseline, in the
// same run, is the same program made to look by the clock: strace makes its
// inotify_init1 fail with ENOSPC, as on a system with no watches left. Both
// run under the same strace, which stops the program at that one call only.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Figures.h"
#include "fs/FileSystem.h"
#include "game/GameRecord.h"
#include "game/ValueCodec.h"
#include "game/VariableTable.h"

namespace {
constexpr int GoldOffset = 516;

// A folder with one game: SAVE.GAM of 4192 bytes, a module of 40 variables.
struct WatchFolder {
    std::string Path;
    WatchFolder() {
        char pattern[] = "/tmp/tessaly-bench-watch-XXXXXX";
        Path = mkdtemp(pattern);
        std::ofstream(Path + "/SAVE.GAM", std::ios::binary) << std::string(4192, '\0');
        std::string module;
        for (int i = 0; i < 40; ++i) {
            VariableRecord v{};
            v.Name.Set(i == 0 ? "Gold" : "Var " + std::to_string(i));
            v.Offset = i == 0 ? GoldOffset : i * 2;
            v.Type = UnsignedWord;
            module.append(reinterpret_cast<const char*>(&v), sizeof v);
        }
        std::ofstream(Path + "/GAME.MDL", std::ios::binary) << module;
        std::string dos;
        HostToDosPath(Path, dos);
        GameRecord g{};
        g.GameName.Set("Watched");
        g.SaveDirectory.Set(dos);
        g.SaveFileName.Set("SAVE.GAM");
        g.ModuleFileName.Set("GAME.MDL");
        std::ofstream(Path + "/GAMEDAT.TSL", std::ios::binary).write(reinterpret_cast<const char*>(&g), sizeof g);
    }
    ~WatchFolder() { std::system(("rm -rf '" + Path + "'").c_str()); }
};

// The program under strace in a pseudo-terminal of 80 x 25, its game open.
struct WatchedProgram {
    int Master = -1;
    pid_t Strace = -1;
    pid_t Program = -1;
    bool Ready = false;

    WatchedProgram(const std::string& folder, bool byClock) {
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        Strace = forkpty(&Master, nullptr, nullptr, &size);
        if (Strace == 0) {
            setenv("TERM", "xterm-256color", 1);
            setenv("LC_ALL", "C.UTF-8", 1);
            const char* inject = byClock ? "inject=inotify_init1:error=ENOSPC" : "trace=inotify_init1";
            execlp("strace", "strace", "-f", "--seccomp-bpf", "-qq", "-o", "/dev/null", "-e", "trace=inotify_init1",
                   "-e", inject, TESSALY_BINARY, "--no-backup", folder.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        if (Strace < 0) return;
        Ready = WaitForText("Games Screen Help", 5000);
        if (!Ready) return;
        const char enter = '\r';
        Ready = write(Master, &enter, 1) == 1 && WaitForText("EDITOR STATUS", 5000);
        Drain(100);
        Program = ChildOf(Strace);
        Ready = Ready && Program > 0;
    }
    ~WatchedProgram() {
        if (Strace > 0) {
            kill(Strace, SIGTERM);
            if (Program > 0) kill(Program, SIGTERM);
            waitpid(Strace, nullptr, 0);
        }
        if (Master >= 0) close(Master);
    }

    static pid_t ChildOf(pid_t parent) {
        for (int tries = 0; tries < 100; ++tries) {
            std::ifstream children("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
            pid_t child = 0;
            if (children >> child) return child;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

    // Reads what the program drew; false when nothing came within ms.
    bool ReadSome(int ms, std::string* into = nullptr) {
        pollfd p{Master, POLLIN, 0};
        if (poll(&p, 1, ms) <= 0) return false;
        char buffer[65536];
        const ssize_t n = read(Master, buffer, sizeof buffer);
        if (n <= 0) return false;
        if (into) into->append(buffer, size_t(n));
        return true;
    }
    bool WaitForText(const std::string& text, int ms) {
        std::string seen;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end)
            if (ReadSome(50, &seen) && seen.find(text) != std::string::npos) return true;
        return false;
    }
    // Everything drawn until the terminal has been quiet for ms.
    void Drain(int ms) {
        while (ReadSome(ms)) {}
    }

    // Wake-ups (context switches) and CPU nanoseconds so far.
    int64_t Switches() const {
        std::ifstream status("/proc/" + std::to_string(Program) + "/status");
        int64_t total = 0;
        for (std::string line; std::getline(status, line);)
            if (line.find("ctxt_switches:") != std::string::npos) total += std::atoll(line.c_str() + line.find(':') + 1);
        return total;
    }
    int64_t CpuNs() const {
        std::ifstream schedstat("/proc/" + std::to_string(Program) + "/schedstat");
        int64_t ns = 0;
        schedstat >> ns;
        return ns;
    }
};

const WatchFolder& Folder() {
    static WatchFolder folder;
    return folder;
}

// Another program writes the gold; the time until the screen is drawn again.
void WriteShown(benchmark::State& state, bool byClock) {
    WatchedProgram program(Folder().Path, byClock);
    if (!program.Ready) {
        state.SkipWithError("the program did not open its game under strace");
        return;
    }
    const int save = open((Folder().Path + "/SAVE.GAM").c_str(), O_WRONLY);
    double seconds = 0;
    unsigned char gold = 0;
    unsigned pace = 12345;
    for (auto _ : state) {
        // A write comes at any moment of the clock's quarter second, not
        // just after the last redraw.
        pace = pace * 1103515245u + 12345u;
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds((pace >> 16) % 250));
        state.ResumeTiming();
        ++gold;
        const auto start = std::chrono::steady_clock::now();
        if (pwrite(save, &gold, 1, GoldOffset) != 1 || !program.ReadSome(2000)) {
            state.SkipWithError("the write was not shown within 2 s");
            break;
        }
        const double taken = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        seconds += taken;
        state.SetIterationTime(taken);
        program.Drain(30);
    }
    close(save);
    state.counters["shown_ms"] = seconds * 1e3 / double(std::max<int64_t>(state.iterations(), 1));
}

// One idle second of the screen, nothing written.
void IdleSecond(benchmark::State& state, bool byClock) {
    WatchedProgram program(Folder().Path, byClock);
    if (!program.Ready) {
        state.SkipWithError("the program did not open its game under strace");
        return;
    }
    int64_t switches = 0, cpu = 0;
    for (auto _ : state) {
        const int64_t switchesBefore = program.Switches(), cpuBefore = program.CpuNs();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        switches += program.Switches() - switchesBefore;
        cpu += program.CpuNs() - cpuBefore;
        state.SetIterationTime(1);
    }
    const double seconds = double(std::max<int64_t>(state.iterations(), 1));
    state.counters["wakeups"] = double(switches) / seconds;
    state.counters["cpu_us"] = double(cpu) / 1e3 / seconds;
}

void BM_WriteShownKernelWatch(benchmark::State& state) { WriteShown(state, false); }
void BM_WriteShownClockBaseline(benchmark::State& state) { WriteShown(state, true); }
void BM_IdleSecondKernelWatch(benchmark::State& state) { IdleSecond(state, false); }
void BM_IdleSecondClockBaseline(benchmark::State& state) { IdleSecond(state, true); }

constexpr const char* WriteShownOurs = "BM_WriteShownKernelWatch/iterations:20/manual_time";
constexpr const char* WriteShownBaseline = "BM_WriteShownClockBaseline/iterations:20/manual_time";
constexpr const char* IdleOurs = "BM_IdleSecondKernelWatch/iterations:3/manual_time";
constexpr const char* IdleBaseline = "BM_IdleSecondClockBaseline/iterations:3/manual_time";
const bool WriteShownFigure = AddFigure("Outside write shown on the module screen", WriteShownOurs,
                                        WriteShownBaseline, FigureMeasure{"shown_ms", "ms", 1});
const bool WakeUpsFigure =
    AddFigure("Wake-ups in an idle second", IdleOurs, IdleBaseline, FigureMeasure{"wakeups", "", 1});
const bool IdleCpuFigure =
    AddFigure("CPU of an idle second", IdleOurs, IdleBaseline, FigureMeasure{"cpu_us", "us", 1});
} // namespace

BENCHMARK(BM_WriteShownKernelWatch)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteShownClockBaseline)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleSecondKernelWatch)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleSecondClockBaseline)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
