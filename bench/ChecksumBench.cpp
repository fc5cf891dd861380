// CRC-32 of a checksum rule over a large buffer, against zlib's crc32 over
// the same bytes alone in the same run: what the rule adds is reading the
// ranges a piece at a time through its source of bytes.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <random>
#include <string>

#include "Figures.h"
#include "game/ChecksumRules.h"

namespace {
constexpr int64_t BufferBytes = int64_t(256) << 20;

const std::string& RandomBuffer() {
    static const std::string buffer = [] {
        std::string b(size_t(BufferBytes), '\0');
        std::mt19937_64 random(7);
        for (size_t i = 0; i < b.size(); ++i) b[i] = char(random() & 0xFF);
        return b;
    }();
    return buffer;
}

void BM_RuleCrc32(benchmark::State& state) {
    const std::string& bytes = RandomBuffer();
    const RulesFile file = ReadRulesText("checksum c crc32 over 0..end-5 store 4 le at end-4");
    const ByteSource source = MemoryBytes(bytes);
    for (auto _ : state) benchmark::DoNotOptimize(CheckRule(file.Rules[0], source).Computed);
    state.SetBytesProcessed(int64_t(state.iterations()) * BufferBytes);
}

void BM_ZlibCrc32Baseline(benchmark::State& state) {
    const std::string& bytes = RandomBuffer();
    for (auto _ : state)
        benchmark::DoNotOptimize(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), uInt(BufferBytes - 4)));
    state.SetBytesProcessed(int64_t(state.iterations()) * BufferBytes);
}

const bool Crc32Figure = AddFigure("CRC-32 rule, 256 MiB", "BM_RuleCrc32", "BM_ZlibCrc32Baseline", {"", "ms", 1e3});
} // namespace

BENCHMARK(BM_RuleCrc32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibCrc32Baseline)->Unit(benchmark::kMillisecond);
