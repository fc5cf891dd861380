// The Add dialog's picker over a folder of 20,000 files: from the call to
// its first drawn page, then Esc. The baseline, timed in the same run over
// the same folder: `ls -f | wc -l`, the names alone, read to the end. Five
// rounds each, taking turns; the counters are the minimum and the median.
// The memory the picker takes is the growth of the peak resident set of a
// child process that runs it (the peak reset first, through clear_refs).
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "Figures.h"
#include "ScratchFiles.h"
#include "backend/HeadlessConsole.h"
#include "fs/FileSystem.h"
#include "picker/Picker.h"
#include "ui/Console.h"

namespace {
constexpr int Files = 20000;
constexpr int Rounds = 5;

// Files under long names (every one an alias) and some directories, a few
// of the files empty.
struct BigFolder {
    std::string Path = MakeScratchDirectory("/tmp/tessaly-bench-picker-XXXXXX");
    std::string Dos;
    BigFolder() {
        for (int i = 0; i < Files; ++i) {
            const std::string name =
                i % 100 == 0 ? "folder " + std::to_string(i) : "saved game " + std::to_string(i) + ".sav";
            if (i % 100 == 0)
                std::system(("mkdir '" + Path + "/" + name + "'").c_str());
            else
                std::ofstream(Path + "/" + name) << std::string(size_t(i % 7), 'x');
        }
        if (HostToDosPath(Path, Dos) != DosOk) std::abort();
    }
    ~BigFolder() { std::system(("rm -rf '" + Path + "'").c_str()); }
};

double SecondsOf(void (*work)(const BigFolder&), const BigFolder& folder) {
    const auto start = std::chrono::steady_clock::now();
    work(folder);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void FirstPage(const BigFolder& folder) {
    HeadlessReset();
    PushKey(27);
    benchmark::DoNotOptimize(PickFile(folder.Dos + "\\", 13, 42, 12, HostNameRow{43, 6, 36}));
}

void LsNames(const BigFolder& folder) {
    FILE* out = popen(("ls -f '" + folder.Path + "' | wc -l").c_str(), "r");
    if (!out) return;
    char line[64];
    while (fgets(line, sizeof line, out)) {
    }
    pclose(out);
}

long KibibytesIn(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::string(field).size());
    return -1;
}

// The growth of the peak resident set while the picker shows its first
// page, in a child process; -1 when it could not be measured.
double PeakGrowthKiB(const BigFolder& folder) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before = KibibytesIn("VmRSS:");
        FirstPage(folder);
        const long grown = KibibytesIn("VmHWM:") - before;
        if (write(pipeFds[1], &grown, sizeof grown) != sizeof grown) _exit(1);
        _exit(0);
    }
    close(pipeFds[1]);
    long grown = -1;
    if (pid < 0 || read(pipeFds[0], &grown, sizeof grown) != sizeof grown) grown = -1;
    close(pipeFds[0]);
    if (pid > 0) waitpid(pid, nullptr, 0);
    return double(grown);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void BM_AddPickerFirstPage(benchmark::State& state) {
    RecordHomeDirectory();
    BigFolder folder;
    for (auto _ : state) {
        std::vector<double> ours, ls;
        for (int round = 0; round < Rounds; ++round) {
            ours.push_back(SecondsOf(FirstPage, folder) * 1e3);
            ls.push_back(SecondsOf(LsNames, folder) * 1e3);
        }
        state.counters["picker ms min"] = *std::min_element(ours.begin(), ours.end());
        state.counters["picker ms median"] = Median(ours);
        state.counters["ls ms min"] = *std::min_element(ls.begin(), ls.end());
        state.counters["ls ms median"] = Median(ls);
        state.counters["picker peak growth KiB"] = PeakGrowthKiB(folder);
    }
}

const bool PickerMin = AddFigureOfCounters("Add picker's first page, 20,000 files, min",
                                           "BM_AddPickerFirstPage/iterations:1", "picker ms min", "ls ms min", "ms");
const bool PickerMedian = AddFigureOfCounters("Add picker's first page, 20,000 files, median",
                                              "BM_AddPickerFirstPage/iterations:1", "picker ms median",
                                              "ls ms median", "ms");
} // namespace

BENCHMARK(BM_AddPickerFirstPage)->Iterations(1)->Unit(benchmark::kMillisecond);
