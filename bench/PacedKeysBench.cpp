// What a PgDn in the tools screen costs end to end: the real program in a
// pseudo-terminal of 80 x 25 (tmux-256color, UTF-8) over a 1 MiB save with
// coloured variables, one PgDn at a time, each sent once the output of the
// one before has settled. Counted per key: the bytes the program wrote to
// the terminal, and its CPU time (the kernel's run time of the process, in
// nanoseconds, from /proc/PID/schedstat).
//
// The peer, in the same run over the same file: vbindiff, a whole program
// of the same kind, its PgDn measured the same way. The two take turns,
// five rounds each; the counters are the minimum and the median of the
// rounds. Without vbindiff installed the peer's figures are left out, and
// the run says so.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "Figures.h"
#include "ScratchFiles.h"
#include "fs/FileSystem.h"
#include "game/GameRecord.h"
#include "game/ValueCodec.h"
#include "game/VariableTable.h"

namespace {
constexpr int64_t SaveSize = 1 << 20;
constexpr int KeysPerRound = 60;
constexpr int Rounds = 5;
// The output has settled when nothing more came for this long.
constexpr int SettledMs = 25;
// No program takes this long to show its first screen.
constexpr int StartMs = 5000;


// SAVE.DAT, a module of numbers every 50 bytes and texts between them over
// the part the keys page through, and a games list naming the two.
struct PagingFolder {
    std::string Path = MakeScratchDirectory("/tmp/tessaly-bench-keys-XXXXXX");
    PagingFolder() {
        std::vector<uint8_t> save(SaveSize);
        for (int64_t i = 0; i < SaveSize; ++i) save[size_t(i)] = MixedSaveByte(i);
        WriteScratchFile(Path + "/SAVE.DAT", save);
        std::string module;
        for (int i = 0; i < MaxVariables; ++i) {
            VariableRecord v{};
            v.Name.Set("Var " + std::to_string(i));
            v.Offset = (i / 2) * 50 + (i % 2 ? 20 : 0);
            v.Type = i % 2 ? 6 : UnsignedWord;
            module.append(reinterpret_cast<const char*>(&v), sizeof v);
        }
        std::ofstream(Path + "/GAME.MDL", std::ios::binary) << module;
        GameRecord g{};
        std::string dos;
        if (HostToDosPath(Path, dos) != DosOk) std::abort();
        g.GameName.Set("Paging");
        g.SaveDirectory.Set(dos);
        g.SaveFileName.Set("SAVE.DAT");
        g.ModuleFileName.Set("GAME.MDL");
        std::ofstream(Path + "/GAMEDAT.TSL", std::ios::binary)
            << std::string(reinterpret_cast<const char*>(&g), sizeof g);
    }
    ~PagingFolder() { std::system(("rm -rf '" + Path + "'").c_str()); }
};

// A program running in a pseudo-terminal of its own.
class PtyProgram {
public:
    PtyProgram(const std::vector<std::string>& arguments, const std::string& folder) {
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            if (chdir(folder.c_str()) != 0) _exit(127);
            setenv("TERM", "tmux-256color", 1);
            setenv("LC_ALL", "C.UTF-8", 1);
            std::vector<char*> argv;
            for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
    }
    ~PtyProgram() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) close(master_);
    }
    PtyProgram(const PtyProgram&) = delete;
    PtyProgram& operator=(const PtyProgram&) = delete;

    bool Started() const { return pid_ > 0 && master_ >= 0; }

    // Reads what the program writes until nothing more comes for SettledMs,
    // after something came within firstMs; the bytes read, -1 when the
    // program ended or never wrote.
    int64_t ReadUntilSettled(int firstMs) {
        int64_t total = 0;
        int wait = firstMs;
        for (;;) {
            pollfd p{master_, POLLIN, 0};
            const int ready = poll(&p, 1, wait);
            if (ready == 0) return total > 0 ? total : -1;
            if (ready < 0 || !(p.revents & POLLIN)) return -1;
            char buffer[8192];
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0) return -1;
            total += n;
            wait = SettledMs;
        }
    }

    bool Send(const std::string& keys) { return write(master_, keys.data(), keys.size()) == ssize_t(keys.size()); }

    // The nanoseconds the program has run on a processor so far.
    int64_t CpuNs() const {
        std::ifstream stat("/proc/" + std::to_string(pid_) + "/schedstat");
        long long ns = -1;
        stat >> ns;
        return ns;
    }

private:
    pid_t pid_ = -1;
    int master_ = -1;
};

struct PerKey {
    double Bytes = 0, CpuUs = 0;
};

// The keys that bring the program to its byte view, then PgDn after PgDn;
// the costs per PgDn, or false when the program did not keep drawing.
bool PagedRound(const std::vector<std::string>& arguments, const std::vector<std::string>& toView,
                const std::string& folder, PerKey& cost) {
    PtyProgram program(arguments, folder);
    if (!program.Started() || program.ReadUntilSettled(StartMs) < 0) return false;
    for (const std::string& keys : toView)
        if (!program.Send(keys) || program.ReadUntilSettled(StartMs) < 0) return false;
    int64_t bytes = 0;
    const int64_t cpuBefore = program.CpuNs();
    for (int k = 0; k < KeysPerRound; ++k) {
        if (!program.Send("\x1b[6~")) return false;
        const int64_t written = program.ReadUntilSettled(StartMs);
        if (written < 0) return false;
        bytes += written;
    }
    const int64_t cpuAfter = program.CpuNs();
    if (cpuBefore < 0 || cpuAfter < 0) return false;
    cost.Bytes = double(bytes) / KeysPerRound;
    cost.CpuUs = double(cpuAfter - cpuBefore) / 1e3 / KeysPerRound;
    return true;
}

bool HavePeer() { return std::system("command -v vbindiff >/dev/null 2>&1") == 0; }

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Min(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

void SetCounters(benchmark::State& state, const std::string& who, const std::vector<PerKey>& rounds) {
    std::vector<double> bytes, cpu;
    for (const PerKey& r : rounds) {
        bytes.push_back(r.Bytes);
        cpu.push_back(r.CpuUs);
    }
    state.counters[who + " B min"] = Min(bytes);
    state.counters[who + " B median"] = Median(bytes);
    state.counters[who + " us min"] = Min(cpu);
    state.counters[who + " us median"] = Median(cpu);
}

// Tessaly opens the game (Enter) and its tools (T); vbindiff shows the file
// at once.
void BM_ToolsPgDnPaced(benchmark::State& state) {
    PagingFolder folder;
    const bool peer = HavePeer();
    if (!peer) std::fprintf(stderr, "vbindiff is not installed (apt-get install vbindiff): its figures are left out\n");
    for (auto _ : state) {
        std::vector<PerKey> ours, theirs;
        for (int round = 0; round < Rounds; ++round) {
            PerKey cost;
            if (!PagedRound({TESSALY_BINARY, "--no-backup", "."}, {"\r", "t"}, folder.Path, cost)) {
                state.SkipWithError("Tessaly did not page through the save");
                return;
            }
            ours.push_back(cost);
            if (!peer) continue;
            if (!PagedRound({"vbindiff", "SAVE.DAT"}, {}, folder.Path, cost)) {
                state.SkipWithError("vbindiff did not page through the save");
                return;
            }
            theirs.push_back(cost);
        }
        SetCounters(state, "Tessaly", ours);
        if (peer) SetCounters(state, "vbindiff", theirs);
    }
}

bool PerKeyFigure(const char* figure, const std::string& measure, const char* unit) {
    return AddFigureOfCounters(figure, "BM_ToolsPgDnPaced/iterations:1", "Tessaly " + measure, "vbindiff " + measure,
                               unit);
}
const bool PagedBytesMin = PerKeyFigure("bytes per paced tools PgDn, min", "B min", "B");
const bool PagedBytesMedian = PerKeyFigure("bytes per paced tools PgDn, median", "B median", "B");
const bool PagedCpuMin = PerKeyFigure("CPU per paced tools PgDn, min", "us min", "us");
const bool PagedCpuMedian = PerKeyFigure("CPU per paced tools PgDn, median", "us median", "us");
} // namespace

BENCHMARK(BM_ToolsPgDnPaced)->Iterations(1)->Unit(benchmark::kMillisecond);
