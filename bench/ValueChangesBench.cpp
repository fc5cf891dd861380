// V's change scan over two 1 GiB saves that differ in a few places, against
// block reads of the same files with a plain loop applying the same rule at
// every offset, timed in the same run and printed as a ratio (the scan's
// time over the loop's). In memory, over two buffers that differ at every
// byte, the block test against the same plain loop. Over two 1 GiB saves
// that differ nearly everywhere, the new search against a branch-free count
// in C over the same files; and V's peak memory with 1,000,000 places kept,
// in a process of its own, against the same process left idle.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "../tests/support/ChangeReference.h"
#include "BranchFreeCount.h"
#include "Figures.h"
#include "ScratchFiles.h"
#include "game/OpenGame.h"
#include "game/ValueCodec.h"
#include "tools/ChangeRule.h"
#include "tools/ValueChanges.h"

extern char** environ;

namespace {
constexpr int64_t MemoryBytes = int64_t(256) << 20;
constexpr int64_t FileBytes = int64_t(1) << 30;
constexpr int64_t BlockBytes = 256 << 10;
// A word went down by 75 once every this many bytes.
constexpr int64_t ChangeEvery = int64_t(1) << 20;

std::vector<uint8_t> RandomBytes(uint64_t seed) {
    std::vector<uint8_t> b(static_cast<size_t>(MemoryBytes));
    std::mt19937_64 random(seed);
    for (size_t i = 0; i < b.size(); i += 8) {
        const uint64_t r = random();
        std::memcpy(b.data() + i, &r, sizeof r);
    }
    return b;
}

// The saved game file (after) and the second file (before), in a scratch
// directory removed when the run ends.
class ChangedFiles : public ScratchPair {
public:
    ChangedFiles() : ChangedFiles(RandomBytes(7)) {}

private:
    explicit ChangedFiles(std::vector<uint8_t> after)
        : ChangedFiles(Planted(after, 25), Planted(after, 100)) {}
    ChangedFiles(const std::vector<uint8_t>& after, const std::vector<uint8_t>& before)
        : ScratchPair("/tmp/TVXXXXXX", after, before, FileBytes / MemoryBytes) {}

    // The random bytes with the word `value` at every change.
    static std::vector<uint8_t> Planted(std::vector<uint8_t> bytes, uint8_t value) {
        for (int64_t at = ChangeEvery / 2; at < MemoryBytes; at += ChangeEvery)
            bytes[size_t(at)] = value, bytes[size_t(at) + 1] = 0;
        return bytes;
    }
};

ChangedFiles& TheFiles() {
    static ChangedFiles files;
    return files;
}

// The plain way: every offset's two numbers read and the rule applied.
int64_t PlainLoop(const ChangeRule& rule, const uint8_t* after, const uint8_t* before, int64_t count) {
    int64_t places = 0;
    for (int64_t i = 0; i < count; ++i)
        places += RuleHolds(rule, ReadNumber(rule.Type, before + i), ReadNumber(rule.Type, after + i));
    return places;
}

int64_t PlainLoopOverFiles(const ChangeRule& rule, ChangedFiles& files, int64_t size) {
    const int64_t valueSize = TypeSize(rule.Type);
    std::vector<uint8_t> after(size_t(BlockBytes + valueSize)), before(after.size());
    int64_t places = 0;
    for (int64_t at = 0; at + valueSize <= size; at += BlockBytes) {
        const int64_t count = std::min(BlockBytes, size - valueSize + 1 - at);
        ReadBytesAt(files.Save, at, after.data(), count + valueSize - 1);
        ReadBytesAt(files.Second, at, before.data(), count + valueSize - 1);
        places += PlainLoop(rule, after.data(), before.data(), count);
    }
    return places;
}

double SecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each pass: the plain loop over the files (not counted in the time shown),
// then the scan; both must find the same number of places.
void BM_SearchPlacesOverTwoFiles(benchmark::State& state, ChangeRule rule) {
    ChangedFiles& files = TheFiles();
    OpenGame game{GameRecord{}};
    LendSplitFiles(game, files.Save, files.Second, FileBytes - 1);
    double plain = 0, scan = 0;
    for (auto _ : state) {
        state.PauseTiming();
        int64_t want = 0;
        plain += SecondsOf([&] { want = PlainLoopOverFiles(rule, files, game.SaveFileSize); });
        state.ResumeTiming();
        PlaceCollector out;
        scan += SecondsOf([&] { SearchPlaces(game, rule, out); });
        if (out.Count != want) state.SkipWithError("the scan and the plain loop disagree");
        state.counters["places"] = double(out.Count);
    }
    GiveBackSplitFiles(game);
    state.counters["plain loop ms"] = 1000 * plain / double(state.iterations());
    state.counters["ratio to plain loop"] = scan / plain;
    state.SetBytesProcessed(int64_t(state.iterations()) * FileBytes);
}

// Two buffers that differ at every byte: nothing can be skipped.
void BM_CollectPlacesWhereEverythingChanged(benchmark::State& state) {
    static const std::vector<uint8_t> after = RandomBytes(11), before = RandomBytes(12);
    const ChangeRule rule = MakeRule(SignedWord, ChangeWentUp);
    const int64_t count = MemoryBytes - 1;
    double plain = 0, collect = 0;
    for (auto _ : state) {
        state.PauseTiming();
        int64_t want = 0;
        plain += SecondsOf([&] { want = PlainLoop(rule, after.data(), before.data(), count); });
        state.ResumeTiming();
        PlaceCollector out;
        collect += SecondsOf([&] { CollectPlaces(rule, after.data(), before.data(), count, 0, out); });
        if (out.Count != want) state.SkipWithError("the block test and the plain loop disagree");
    }
    state.counters["ratio to plain loop"] = collect / plain;
    state.SetBytesProcessed(int64_t(state.iterations()) * MemoryBytes);
}

// Two 1 GiB saves of unrelated random bytes: a signed word went up at about
// half of the offsets.
class DifferingFiles : public ScratchPair {
public:
    DifferingFiles() : ScratchPair("/tmp/TWXXXXXX", RandomBytes(21), RandomBytes(22), FileBytes / MemoryBytes) {}
};

DifferingFiles& TheDifferingFiles() {
    static DifferingFiles files;
    return files;
}

// The offsets both benchmarks look at, as the tools see the pair.
constexpr int64_t DifferingSize = FileBytes - 1;

int64_t CountInC(DifferingFiles& files) {
    std::vector<uint8_t> after(size_t(BlockBytes + 1)), before(after.size());
    return CountWordsThatWentUpInFiles(files.Save.Handle, files.Second.Handle, DifferingSize, after.data(),
                                       before.data(), BlockBytes);
}

// Read as V reads (blocks of the same size), no list kept, no skip tried.
void BM_BranchFreeCountInCBaseline(benchmark::State& state) {
    DifferingFiles& files = TheDifferingFiles();
    for (auto _ : state) state.counters["places"] = double(CountInC(files));
    state.SetBytesProcessed(int64_t(state.iterations()) * FileBytes);
}

// V's new search as the dialog starts it: the list reserved for the places
// kept, the cursor on offset 0.
void BM_SearchWhereMostBytesDiffer(benchmark::State& state) {
    DifferingFiles& files = TheDifferingFiles();
    static const int64_t want = CountInC(files);
    OpenGame game{GameRecord{}};
    LendSplitFiles(game, files.Save, files.Second, DifferingSize);
    const ChangeRule rule = MakeRule(SignedWord, ChangeWentUp);
    for (auto _ : state) {
        std::vector<int32_t> places;
        places.reserve(size_t(MaxKeptPlaces));
        PlaceCollector out;
        out.Cursor = 0;
        out.Places = &places;
        SearchPlaces(game, rule, out);
        if (out.Count != want || int64_t(places.size()) != MaxKeptPlaces)
            state.SkipWithError("the search and the count in C disagree");
        state.counters["places"] = double(out.Count);
    }
    GiveBackSplitFiles(game);
    state.SetBytesProcessed(int64_t(state.iterations()) * FileBytes);
}

// 2,000,000 bytes: the saved game file 1, 0, 1, 0, ..., the second file all
// zeros, so that an unsigned byte went up at exactly 1,000,000 offsets, the
// most V keeps.
class MostKeptFiles : public ScratchPair {
public:
    MostKeptFiles() : ScratchPair("/tmp/TMXXXXXX", Alternating(), std::vector<uint8_t>(2000000, 0)) {}

private:
    static std::vector<uint8_t> Alternating() {
        std::vector<uint8_t> b(2000000, 0);
        for (size_t i = 0; i < b.size(); i += 2) b[i] = 1;
        return b;
    }
};

struct PeakReport {
    long KiB = -1, Kept = -1;
};

// Runs the peak-memory program on the pair and reads what it prints.
PeakReport RunPeakProgram(const MostKeptFiles& files, const char* mode) {
    int out[2];
    if (pipe(out) != 0) return {};
    const std::string folder = files.HostPath("");
    char* argv[] = {const_cast<char*>(TESSALY_VALUE_CHANGES_PEAK), const_cast<char*>(folder.c_str()),
                    const_cast<char*>(mode), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid;
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    PeakReport report;
    if (error == 0) {
        char text[64] = {};
        ssize_t got = 0, n;
        while (got < ssize_t(sizeof text) - 1 && (n = read(out[0], text + got, sizeof text - 1 - size_t(got))) > 0) got += n;
        int status = 0;
        waitpid(pid, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && std::sscanf(text, "%ld %ld", &report.KiB, &report.Kept) != 2)
            report = {};
    }
    close(out[0]);
    return report;
}

void BM_ValueChangesPeakMemory(benchmark::State& state, const char* mode, long kept) {
    static const MostKeptFiles files;
    for (auto _ : state) {
        const PeakReport report = RunPeakProgram(files, mode);
        if (report.KiB < 0 || report.Kept != kept) state.SkipWithError("the peak-memory program did not run as planned");
        state.counters["peak KiB"] = double(report.KiB);
    }
}

const FigureMeasure MillisecondsOfCpu{"", "ms", 1e3};
const bool DifferingFigure = AddFigure("V, two 1 GiB saves differing nearly everywhere",
                                       "BM_SearchWhereMostBytesDiffer", "BM_BranchFreeCountInCBaseline",
                                       MillisecondsOfCpu);
const bool PeakFigure = AddFigure("V's peak RSS, 1,000,000 places kept", "BM_ValueChangesPeakMemory/search/iterations:1",
                                  "BM_ValueChangesPeakMemory/idle/iterations:1", FigureMeasure{"peak KiB", "MB", 1.0 / 1024});
} // namespace

BENCHMARK_CAPTURE(BM_SearchPlacesOverTwoFiles, signed_word_down_by_75, MakeRule(SignedWord, ChangeDownBy, 75))
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_SearchPlacesOverTwoFiles, signed_long_changed, MakeRule(SignedLong, ChangeChanged))
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_SearchPlacesOverTwoFiles, unsigned_word_any_to_25, MakeFromTo(UnsignedWord, std::nullopt, 25))
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CollectPlacesWhereEverythingChanged)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_BranchFreeCountInCBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchWhereMostBytesDiffer)->Unit(benchmark::kMillisecond);
// The same program with the files open and no search: what V adds is the
// difference.
BENCHMARK_CAPTURE(BM_ValueChangesPeakMemory, idle, "idle", 0L)->Iterations(1);
BENCHMARK_CAPTURE(BM_ValueChangesPeakMemory, search, "search", long(MaxKeptPlaces))->Iterations(1);
