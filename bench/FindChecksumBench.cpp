// The checksum search on two 128 KiB saves that differ in a few bytes, with
// the cursor near the start (the ranges after it the whole file), in the
// middle (before and after both half of it) and near the end. The
// baseline reads both files once, adding their bytes: what touching every
// byte costs at all.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "Figures.h"
#include "game/FindChecksumRule.h"

namespace {
constexpr size_t SaveBytes = 128 << 10;

struct SavePair {
    std::vector<uint8_t> First, Second;
};

const SavePair& Saves() {
    static const SavePair pair = [] {
        SavePair p;
        std::mt19937 random(19);
        p.First.resize(SaveBytes);
        for (uint8_t& b : p.First) b = static_cast<uint8_t>(random());
        p.Second = p.First;
        for (size_t at : {size_t(1000), SaveBytes / 2 + 77, SaveBytes - 300}) p.Second[at] ^= 0x21;
        return p;
    }();
    return pair;
}

ByteSource SourceOf(const std::vector<uint8_t>& bytes) {
    ByteSource source;
    source.Size = static_cast<int64_t>(bytes.size());
    source.Read = [&bytes](int64_t offset, uint8_t* into, int64_t count) {
        std::copy_n(bytes.begin() + offset, count, into);
        return count;
    };
    return source;
}

void BM_FindChecksumRules(benchmark::State& state) {
    const SavePair& saves = Saves();
    const ByteSource first = SourceOf(saves.First), second = SourceOf(saves.Second);
    const int64_t store = state.range(0);
    for (auto _ : state) benchmark::DoNotOptimize(FindChecksumRules(first, &second, store, {}));
}

void BM_ReadBothSavesOnce(benchmark::State& state) {
    const SavePair& saves = Saves();
    for (auto _ : state) {
        uint32_t sum = 0;
        for (const auto* bytes : {&saves.First, &saves.Second})
            for (uint8_t b : *bytes) sum += b;
        benchmark::DoNotOptimize(sum);
    }
}

const bool StartFigure = AddFigure("checksum search, two 128 KiB saves, store near the start",
                                   "BM_FindChecksumRules/255", "BM_ReadBothSavesOnce", FigureMeasure{"", "ms", 1e3});
const bool MiddleFigure = AddFigure("checksum search, two 128 KiB saves, store in the middle",
                                    "BM_FindChecksumRules/65536", "BM_ReadBothSavesOnce", FigureMeasure{"", "ms", 1e3});
const bool EndFigure = AddFigure("checksum search, two 128 KiB saves, store near the end",
                                 "BM_FindChecksumRules/131000", "BM_ReadBothSavesOnce", FigureMeasure{"", "ms", 1e3});
} // namespace

BENCHMARK(BM_ReadBothSavesOnce)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindChecksumRules)->Arg(255)->Arg(65536)->Arg(131000)->Unit(benchmark::kMillisecond);
