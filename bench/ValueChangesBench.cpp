// V's change scan over two 1 GiB saves that differ in a few places, against
// block reads of the same files with a plain loop applying the same rule at
// every offset, timed in the same run and printed as a ratio (the scan's
// time over the loop's). In memory, over two buffers that differ at every
// byte, the block test against the same plain loop.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "../tests/support/ChangeReference.h"
#include "ScratchFiles.h"
#include "game/OpenGame.h"
#include "game/ValueCodec.h"
#include "tools/ChangeRule.h"
#include "tools/ValueChanges.h"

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
} // namespace

BENCHMARK_CAPTURE(BM_SearchPlacesOverTwoFiles, signed_word_down_by_75, MakeRule(SignedWord, ChangeDownBy, 75))
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_SearchPlacesOverTwoFiles, signed_long_changed, MakeRule(SignedLong, ChangeChanged))
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_SearchPlacesOverTwoFiles, unsigned_word_any_to_25, MakeFromTo(UnsignedWord, std::nullopt, 25))
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CollectPlacesWhereEverythingChanged)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
