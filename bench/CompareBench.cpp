// Compare files reads two saves and finds where they differ. Its scan over
// two equal 1 GiB files is measured in the same run against the system's cmp
// on the same files and against plain positioned reads with memcmp; its
// block comparison against memcmp over the same buffers in memory.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "Figures.h"
#include "ScratchFiles.h"
#include "game/OpenGame.h"
#include "game/VariableTable.h"
#include "tools/CompareFiles.h"

extern char** environ;

namespace {
constexpr int64_t MemoryBytes = int64_t(256) << 20;
constexpr int64_t FileBytes = int64_t(1) << 30;

const std::vector<uint8_t>& RandomBuffer() {
    static const std::vector<uint8_t> buffer = [] {
        std::vector<uint8_t> b(static_cast<size_t>(MemoryBytes));
        std::mt19937_64 random(3);
        for (size_t i = 0; i < b.size(); i += 8) {
            const uint64_t r = random();
            std::memcpy(b.data() + i, &r, sizeof r);
        }
        return b;
    }();
    return buffer;
}

const std::vector<uint8_t>& RandomCopy() {
    static const std::vector<uint8_t> copy = RandomBuffer();
    return copy;
}

// Two equal 1 GiB files in a scratch directory, removed when the run ends.
class EqualFiles : public ScratchPair {
public:
    EqualFiles() : ScratchPair("/tmp/TCXXXXXX", RandomBuffer(), RandomBuffer(), FileBytes / MemoryBytes) {}

    // Drops the two files' pages from the page cache, so that the next
    // reads come from the disk.
    void DropCachedPages() const {
        for (const DosFile* f : {&Save, &Second}) {
            fdatasync(f->Handle);
            posix_fadvise(f->Handle, 0, 0, POSIX_FADV_DONTNEED);
        }
    }
};

EqualFiles& TheEqualFiles() {
    static EqualFiles files;
    return files;
}

void BM_MemcmpInMemoryBaseline(benchmark::State& state) {
    const auto &a = RandomBuffer(), &b = RandomCopy();
    for (auto _ : state) benchmark::DoNotOptimize(std::memcmp(a.data(), b.data(), a.size()));
    state.SetBytesProcessed(int64_t(state.iterations()) * MemoryBytes);
}

void BM_FirstDifferenceInMemory(benchmark::State& state) {
    const auto &a = RandomBuffer(), &b = RandomCopy();
    for (auto _ : state) benchmark::DoNotOptimize(FirstDifference(a.data(), b.data(), MemoryBytes));
    state.SetBytesProcessed(int64_t(state.iterations()) * MemoryBytes);
}

// Before each iteration of a cold run the files leave the page cache.
void DropCacheWhenCold(benchmark::State& state, bool cold) {
    if (!cold) return;
    state.PauseTiming();
    TheEqualFiles().DropCachedPages();
    state.ResumeTiming();
}

// The system's cmp on the same two files, started and waited for.
void BM_CmpCommandBaseline(benchmark::State& state, bool cold) {
    EqualFiles& files = TheEqualFiles();
    const std::string a = files.HostPath("SAVE.DAT"), b = files.HostPath("SECOND.DAT");
    char* argv[] = {const_cast<char*>("cmp"), const_cast<char*>("-s"), const_cast<char*>(a.c_str()),
                    const_cast<char*>(b.c_str()), nullptr};
    for (auto _ : state) {
        DropCacheWhenCold(state, cold);
        pid_t child;
        if (posix_spawnp(&child, "cmp", nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("cmp cannot be started");
            return;
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("cmp found a difference");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * FileBytes);
}

// Positioned reads of 1 MiB from each file and memcmp over them.
void BM_FileReadAndMemcmpBaseline(benchmark::State& state) {
    EqualFiles& files = TheEqualFiles();
    std::vector<uint8_t> a(1 << 20), b(1 << 20);
    for (auto _ : state) {
        for (int64_t at = 0; at < FileBytes; at += static_cast<int64_t>(a.size())) {
            ReadBytesAt(files.Save, at, a.data(), static_cast<int64_t>(a.size()));
            ReadBytesAt(files.Second, at, b.data(), static_cast<int64_t>(b.size()));
            benchmark::DoNotOptimize(std::memcmp(a.data(), b.data(), a.size()));
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * FileBytes);
}

// The whole Compare scan: from the cursor to the end of the equal files.
void BM_ScanForDifference(benchmark::State& state, bool cold) {
    OpenGame game{GameRecord{}};
    LendSplitFiles(game, TheEqualFiles().Save, TheEqualFiles().Second, FileBytes);
    for (auto _ : state) {
        DropCacheWhenCold(state, cold);
        const ScanOutcome outcome = ScanForDifference(game, 0);
        if (!outcome.ReachedEnd) state.SkipWithError("the scan did not reach the end");
    }
    GiveBackSplitFiles(game);
    state.SetBytesProcessed(int64_t(state.iterations()) * FileBytes);
}

const bool CompareFigure = AddFigure("Compare, two 1 GiB files", "BM_ScanForDifference/cached/real_time",
                                     "BM_FileReadAndMemcmpBaseline/real_time", FigureMeasure{"", "ms", 1e3});
} // namespace

BENCHMARK(BM_MemcmpInMemoryBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstDifferenceInMemory)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CmpCommandBaseline, cached, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FileReadAndMemcmpBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ScanForDifference, cached, false)->Unit(benchmark::kMillisecond)->UseRealTime();
// From the disk: one pass each, since a pass reads 2 GiB.
BENCHMARK_CAPTURE(BM_CmpCommandBaseline, from_disk, true)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK_CAPTURE(BM_ScanForDifference, from_disk, true)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
